#include "statistics/StatisticsRow.h"

#include "common/NumberText.h"
#include "frame/FrameDecoder.h"
#include "frame/FrameFields.h"
#include "frame/FrameLayout.h"
#include "frame/FrameText.h"
#include "frame/TripReport.h"

#include <charconv>

namespace {

constexpr std::string_view kInfinity = "\xE2\x88\x9E";    // ∞
constexpr std::string_view kClockColon = "\xEF\xBC\x9A";  // full-width colon
constexpr unsigned kAboveRangeRaw = 65000;                // 650 at 0.01
constexpr std::string_view kNotGiven = "--";              // a field its source could not give

// Field F of the line into @p to, through the frame's one field reader.
template <Field F, typename T>
void readField(std::string_view line, T &to)
{
    to = static_cast<T>(rawField<F>(line));
}

void appendUnsigned(std::string &out, unsigned value)
{
    char buf[12];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// The advance and the consumption show "∞" above 650: the list does not
// read their one-byte forms.
constexpr bool capped(Field f)
{
    return f == Field::IgnitionAdvance || f == Field::InstantConsumption;
}

template <Field F>
void appendNumberCell(std::string &out, unsigned raw)
{
    if (isNotGivenRaw(F, raw)) {
        out.append(kNotGiven);
        return;
    }
    if constexpr (capped(F)) {
        if (raw > kAboveRangeRaw) {
            out.append(kInfinity);
            return;
        }
    }
    constexpr int decimals = frameField(F).decimals;
    if constexpr (decimals == 0)
        appendUnsigned(out, raw);
    else
        appendScaledDigits(out, raw, decimals);
}

// Dividing the exact integer by the exact power of ten rounds once, so the
// result is the double nearest to the decimal text.
template <Field F>
bool cellNumber(unsigned raw, double &number)
{
    if (isNotGivenRaw(F, raw)) return false;
    if constexpr (capped(F)) {
        if (raw > kAboveRangeRaw) return false;
    }
    constexpr double kPowersOfTen[] = {1, 10, 100, 1000};
    number = raw / kPowersOfTen[frameField(F).decimals];
    return true;
}

constexpr int column(Field f)
{
    return statisticsColumn(f);
}

}  // namespace

const std::array<QString, kStatisticsColumnCount> &statisticsHeadings()
{
    static const std::array<QString, kStatisticsColumnCount> headings{
        QStringLiteral("序号"),     QStringLiteral("故障码"),   QStringLiteral("电瓶电压"),
        QStringLiteral("水温"),     QStringLiteral("转速"),     QStringLiteral("点火提前角"),
        QStringLiteral("喷油脉宽"), QStringLiteral("瞬时油耗"), QStringLiteral("车速"),
        QStringLiteral("里程"),     QStringLiteral("总耗油量"), QStringLiteral("平均油耗"),
        QStringLiteral("时钟")};
    return headings;
}

FaultCodeText shownFaultCode(const StatisticsRow &row)
{
    // A short line leaves the missing characters as NUL: what is there counts.
    const auto end = std::find(row.faultCode.begin(), row.faultCode.end(), '\0');
    return faultCodeOf(std::string_view(row.faultCode.data(), end - row.faultCode.begin()),
                       row.adapterFrame);
}

std::optional<StatisticsRow> parseStatisticsLine(std::string_view line, std::uint32_t number)
{
    if (!line.starts_with(kFrameStartText)) return std::nullopt;
    StatisticsRow r;
    r.number = number;
    constexpr FrameField code = frameField(Field::FaultCode);
    for (std::size_t i = 0; i < code.digits && code.first - 1 + i < line.size(); ++i)
        r.faultCode[i] = line[code.first - 1 + i];
    readField<Field::BatteryVoltage>(line, r.batteryVoltage);
    readField<Field::CoolantTemperature>(line, r.coolantTemperature);
    readField<Field::EngineSpeed>(line, r.engineSpeed);
    readField<Field::IgnitionAdvance>(line, r.ignitionAdvance);
    readField<Field::InjectionPulseWidth>(line, r.injectionPulseWidth);
    readField<Field::InstantConsumption>(line, r.instantConsumption);
    readField<Field::VehicleSpeed>(line, r.vehicleSpeed);
    readField<Field::Distance>(line, r.distance);
    readField<Field::FuelUsed>(line, r.fuelUsed);
    readField<Field::AverageConsumption>(line, r.averageConsumption);
    constexpr std::size_t clock = frameField(Field::Clock).first;
    r.clockHour = static_cast<std::uint8_t>(readFrameDigits(line, clock, 2));
    r.clockMinute = static_cast<std::uint8_t>(readFrameDigits(line, clock + 2, 2));
    r.adapterFrame = isAdapterFrame(line);
    r.wholeFrame = isWholeFrame(line);
    r.startMarkerAgain = r.wholeFrame && holdsStartMarkerAgain(line);
    return r;
}

void appendStatisticsCell(std::string &out, const StatisticsRow &r, int col)
{
    switch (col) {
        case 0:
            return appendUnsigned(out, r.number);
        case column(Field::FaultCode):
            out += shownFaultCode(r).view();
            return;
        case column(Field::BatteryVoltage):
            return appendNumberCell<Field::BatteryVoltage>(out, r.batteryVoltage);
        case column(Field::CoolantTemperature):
            return appendNumberCell<Field::CoolantTemperature>(out, r.coolantTemperature);
        case column(Field::EngineSpeed):
            return appendNumberCell<Field::EngineSpeed>(out, r.engineSpeed);
        case column(Field::IgnitionAdvance):
            return appendNumberCell<Field::IgnitionAdvance>(out, r.ignitionAdvance);
        case column(Field::InjectionPulseWidth):
            return appendNumberCell<Field::InjectionPulseWidth>(out, r.injectionPulseWidth);
        case column(Field::InstantConsumption):
            return appendNumberCell<Field::InstantConsumption>(out, r.instantConsumption);
        case column(Field::VehicleSpeed):
            return appendNumberCell<Field::VehicleSpeed>(out, r.vehicleSpeed);
        case column(Field::Distance):
            return appendNumberCell<Field::Distance>(out, r.distance);
        case column(Field::FuelUsed):
            return appendNumberCell<Field::FuelUsed>(out, r.fuelUsed);
        case column(Field::AverageConsumption):
            return appendNumberCell<Field::AverageConsumption>(out, r.averageConsumption);
        case column(Field::Clock):
            appendUnsigned(out, r.clockHour);
            out.append(kClockColon);
            if (r.clockMinute < 10) out.push_back('0');
            appendUnsigned(out, r.clockMinute);
            return;
        default:
            return;
    }
}

bool statisticsCellNumber(const StatisticsRow &r, int col, double &number)
{
    switch (col) {
        case 0:
            number = r.number;
            return true;
        case column(Field::BatteryVoltage):
            return cellNumber<Field::BatteryVoltage>(r.batteryVoltage, number);
        case column(Field::CoolantTemperature):
            return cellNumber<Field::CoolantTemperature>(r.coolantTemperature, number);
        case column(Field::EngineSpeed):
            return cellNumber<Field::EngineSpeed>(r.engineSpeed, number);
        case column(Field::IgnitionAdvance):
            return cellNumber<Field::IgnitionAdvance>(r.ignitionAdvance, number);
        case column(Field::InjectionPulseWidth):
            return cellNumber<Field::InjectionPulseWidth>(r.injectionPulseWidth, number);
        case column(Field::InstantConsumption):
            return cellNumber<Field::InstantConsumption>(r.instantConsumption, number);
        case column(Field::VehicleSpeed):
            return cellNumber<Field::VehicleSpeed>(r.vehicleSpeed, number);
        case column(Field::Distance):
            return cellNumber<Field::Distance>(r.distance, number);
        case column(Field::FuelUsed):
            return cellNumber<Field::FuelUsed>(r.fuelUsed, number);
        case column(Field::AverageConsumption):
            return cellNumber<Field::AverageConsumption>(r.averageConsumption, number);
        default:  // the fault code, the clock
            return false;
    }
}

QString statisticsCellText(const StatisticsRow &row, int column)
{
    std::string text;
    appendStatisticsCell(text, row, column);
    return QString::fromUtf8(text);
}

void addToTripReport(TripReportBuilder &builder, const StatisticsRow &row)
{
    FrameFacts facts;
    facts.whole = row.wholeFrame;
    facts.startMarkerAgain = row.startMarkerAgain;
    facts.clockHour = row.clockHour;
    facts.clockMinute = row.clockMinute;
    facts.distance = row.distance;
    facts.fuel = row.fuelUsed;
    TripReportBuilder::Sample s;
    s.faultCode = shownFaultCode(row);
    s.battery = row.batteryVoltage;
    s.coolant = row.coolantTemperature;
    s.engineSpeed = row.engineSpeed;
    s.speed = row.vehicleSpeed;
    s.distance = row.distance;
    s.fuel = row.fuelUsed;
    builder.addFrame(facts, s);
}
