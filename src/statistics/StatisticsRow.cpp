#include "statistics/StatisticsRow.h"

#include "acquisition/FrameLayout.h"
#include "acquisition/FrameText.h"
#include "common/NumberText.h"

#include <charconv>

namespace {

constexpr std::string_view kInfinity = "\xE2\x88\x9E";    // ∞
constexpr std::string_view kClockColon = "\xEF\xBC\x9A";  // full-width colon
constexpr unsigned kAboveRangeRaw = 65000;                // 650 at 0.01

// The field at 1-based character positions [first, first + count) read as
// hexadecimal; 0 when it is cut short or not hexadecimal.
unsigned field(std::string_view line, std::size_t first, std::size_t count)
{
    if (line.size() < first - 1 + count) return 0;
    const long v = parseHexDigits(line.data() + first - 1, count);
    return v < 0 ? 0u : static_cast<unsigned>(v);
}

void appendUnsigned(std::string &out, unsigned value)
{
    char buf[12];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

// The field a column after the row number shows; nothing for the row
// number and for columns beyond the last.
std::optional<Field> fieldOfColumn(int column)
{
    if (column < 1 || column > kFieldCount) return std::nullopt;
    return static_cast<Field>(column - 1);
}

// The raw number of a numeric field.
unsigned rawValue(const StatisticsRow &r, Field f)
{
    switch (f) {
        case Field::BatteryVoltage:
            return r.batteryVoltage;
        case Field::CoolantTemperature:
            return r.coolantTemperature;
        case Field::EngineSpeed:
            return r.engineSpeed;
        case Field::IgnitionAdvance:
            return r.ignitionAdvance;
        case Field::InjectionPulseWidth:
            return r.injectionPulseWidth;
        case Field::InstantConsumption:
            return r.instantConsumption;
        case Field::VehicleSpeed:
            return r.vehicleSpeed;
        case Field::Distance:
            return r.distance;
        case Field::FuelUsed:
            return r.fuelUsed;
        case Field::AverageConsumption:
            return r.averageConsumption;
        case Field::FaultCode:
        case Field::Clock:
            break;
    }
    return 0;
}

// The advance and the consumption show "∞" above 650: the list does not
// read their one-byte forms.
bool capped(Field f)
{
    return f == Field::IgnitionAdvance || f == Field::InstantConsumption;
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

std::optional<StatisticsRow> parseStatisticsLine(std::string_view line, std::uint32_t number)
{
    if (!line.starts_with(kFrameStartText)) return std::nullopt;
    StatisticsRow r;
    r.number = number;
    const FrameField &code = frameField(Field::FaultCode);
    for (std::size_t i = 0; i < code.digits && code.first - 1 + i < line.size(); ++i)
        r.faultCode[i] = line[code.first - 1 + i];
    auto raw = [&](Field f) {
        const FrameField &layout = frameField(f);
        return field(line, layout.first, layout.digits);
    };
    auto u16 = [&](Field f) { return static_cast<std::uint16_t>(raw(f)); };
    auto u8 = [&](Field f) { return static_cast<std::uint8_t>(raw(f)); };
    r.batteryVoltage = u16(Field::BatteryVoltage);
    r.coolantTemperature = u16(Field::CoolantTemperature);
    r.engineSpeed = u16(Field::EngineSpeed);
    r.ignitionAdvance = u16(Field::IgnitionAdvance);
    r.injectionPulseWidth = u16(Field::InjectionPulseWidth);
    r.instantConsumption = u16(Field::InstantConsumption);
    r.vehicleSpeed = u8(Field::VehicleSpeed);
    r.distance = u16(Field::Distance);
    r.fuelUsed = u16(Field::FuelUsed);
    r.averageConsumption = u16(Field::AverageConsumption);
    const std::size_t clock = frameField(Field::Clock).first;
    r.clockHour = static_cast<std::uint8_t>(field(line, clock, 2));
    r.clockMinute = static_cast<std::uint8_t>(field(line, clock + 2, 2));
    return r;
}

void appendStatisticsCell(std::string &out, const StatisticsRow &r, int column)
{
    if (column == 0) return appendUnsigned(out, r.number);
    const auto f = fieldOfColumn(column);
    if (!f) return;
    switch (*f) {
        case Field::FaultCode:
            // A short line leaves the missing characters as NUL: show what is there.
            for (char c : r.faultCode)
                if (c != '\0') out.push_back(c);
            return;
        case Field::Clock:
            appendUnsigned(out, r.clockHour);
            out.append(kClockColon);
            if (r.clockMinute < 10) out.push_back('0');
            appendUnsigned(out, r.clockMinute);
            return;
        default:
            break;
    }
    const unsigned value = rawValue(r, *f);
    if (capped(*f) && value > kAboveRangeRaw) {
        out.append(kInfinity);
        return;
    }
    const int decimals = frameField(*f).decimals;
    if (decimals == 0)
        appendUnsigned(out, value);
    else
        appendScaledDigits(out, value, decimals);
}

bool statisticsCellNumber(const StatisticsRow &r, int column, double &number)
{
    // Dividing the exact integer by the exact power of ten rounds once, so
    // the result is the double nearest to the decimal text.
    if (column == 0) {
        number = r.number;
        return true;
    }
    const auto f = fieldOfColumn(column);
    if (!f || *f == Field::FaultCode || *f == Field::Clock) return false;
    const unsigned value = rawValue(r, *f);
    if (capped(*f) && value > kAboveRangeRaw) return false;
    constexpr double kPowersOfTen[] = {1, 10, 100, 1000};
    number = value / kPowersOfTen[frameField(*f).decimals];
    return true;
}

QString statisticsCellText(const StatisticsRow &row, int column)
{
    std::string text;
    appendStatisticsCell(text, row, column);
    return QString::fromUtf8(text);
}
