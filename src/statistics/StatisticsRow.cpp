#include "statistics/StatisticsRow.h"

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

void appendScaled(std::string &out, unsigned raw, int decimals)
{
    appendScaledDigits(out, raw, decimals);
}

void appendHundredthsOrInfinity(std::string &out, unsigned raw)
{
    if (raw > kAboveRangeRaw)
        out.append(kInfinity);
    else
        appendScaled(out, raw, 2);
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
    for (std::size_t i = 0; i < 4 && 4 + i < line.size(); ++i) r.faultCode[i] = line[4 + i];
    auto u16 = [&](std::size_t first) { return static_cast<std::uint16_t>(field(line, first, 4)); };
    auto u8 = [&](std::size_t first) { return static_cast<std::uint8_t>(field(line, first, 2)); };
    r.batteryVoltage = u16(9);
    r.coolantTemperature = u16(13);
    r.engineSpeed = u16(17);
    r.ignitionAdvance = u16(21);
    r.injectionPulseWidth = u16(25);
    r.instantConsumption = u16(29);
    r.vehicleSpeed = u8(33);
    r.distance = u16(35);
    r.fuelUsed = u16(39);
    r.averageConsumption = u16(43);
    r.clockHour = u8(47);
    r.clockMinute = u8(49);
    return r;
}

void appendStatisticsCell(std::string &out, const StatisticsRow &r, int column)
{
    switch (column) {
        case 0:
            return appendUnsigned(out, r.number);
        case 1:
            // A short line leaves the missing characters as NUL: show what is there.
            for (char c : r.faultCode)
                if (c != '\0') out.push_back(c);
            return;
        case 2:
            return appendScaled(out, r.batteryVoltage, 3);
        case 3:
            return appendScaled(out, r.coolantTemperature, 1);
        case 4:
            return appendUnsigned(out, r.engineSpeed);
        case 5:
            return appendHundredthsOrInfinity(out, r.ignitionAdvance);
        case 6:
            return appendScaled(out, r.injectionPulseWidth, 2);
        case 7:
            return appendHundredthsOrInfinity(out, r.instantConsumption);
        case 8:
            return appendUnsigned(out, r.vehicleSpeed);
        case 9:
            return appendScaled(out, r.distance, 1);
        case 10:
            return appendScaled(out, r.fuelUsed, 2);
        case 11:
            return appendScaled(out, r.averageConsumption, 2);
        case 12:
            appendUnsigned(out, r.clockHour);
            out.append(kClockColon);
            if (r.clockMinute < 10) out.push_back('0');
            appendUnsigned(out, r.clockMinute);
            return;
        default:
            return;
    }
}

bool statisticsCellNumber(const StatisticsRow &r, int column, double &number)
{
    // Dividing the exact integer by the exact power of ten rounds once, so
    // the result is the double nearest to the decimal text.
    auto scaled = [&](unsigned raw, double divisor) {
        number = raw / divisor;
        return true;
    };
    auto hundredths = [&](unsigned raw) { return raw <= kAboveRangeRaw && scaled(raw, 100); };
    switch (column) {
        case 0:
            return scaled(r.number, 1);
        case 2:
            return scaled(r.batteryVoltage, 1000);
        case 3:
            return scaled(r.coolantTemperature, 10);
        case 4:
            return scaled(r.engineSpeed, 1);
        case 5:
            return hundredths(r.ignitionAdvance);
        case 6:
            return scaled(r.injectionPulseWidth, 100);
        case 7:
            return hundredths(r.instantConsumption);
        case 8:
            return scaled(r.vehicleSpeed, 1);
        case 9:
            return scaled(r.distance, 10);
        case 10:
            return scaled(r.fuelUsed, 100);
        case 11:
            return scaled(r.averageConsumption, 100);
        default:
            return false;
    }
}

QString statisticsCellText(const StatisticsRow &row, int column)
{
    std::string text;
    appendStatisticsCell(text, row, column);
    return QString::fromUtf8(text);
}
