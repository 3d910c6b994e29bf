#pragma once

#include "frame/FaultCodeField.h"
#include "frame/FrameLayout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// One frame of a data file as a row of the statistics list: the raw field
/// values, rendered into text only when a cell is shown or exported.
struct StatisticsRow {
    std::uint32_t number = 0;               ///< row number, from 1
    std::array<char, 4> faultCode{};        ///< the four characters as in the line
    std::uint16_t batteryVoltage = 0;       ///< raw, x 0.001 V
    std::uint16_t coolantTemperature = 0;   ///< raw, x 0.1 degrees
    std::uint16_t engineSpeed = 0;          ///< r/min
    std::uint16_t ignitionAdvance = 0;      ///< raw, x 0.01 degrees, never signed here
    std::uint16_t injectionPulseWidth = 0;  ///< raw, x 0.01 ms
    std::uint16_t instantConsumption = 0;   ///< raw, x 0.01, never the one-byte form
    std::uint8_t vehicleSpeed = 0;          ///< km/h
    bool adapterFrame = false;              ///< the line carries an OBD-II adapter's source mark
    std::uint16_t distance = 0;             ///< raw, x 0.1 km
    std::uint16_t fuelUsed = 0;             ///< raw, x 0.01 L
    std::uint16_t averageConsumption = 0;   ///< raw, x 0.01 L/100km
    std::uint8_t clockHour = 0;
    std::uint8_t clockMinute = 0;
    bool wholeFrame = false;        ///< the line is 56 hexadecimal digits, "FFFE" to "FD"
    bool startMarkerAgain = false;  ///< the line holds FF FE again after its start

    bool operator==(const StatisticsRow &) const = default;
};

/// The row number, then one column per field of the frame, in its order.
inline constexpr int kStatisticsColumnCount = 1 + kFieldCount;

/// The column that shows field @p f.
inline constexpr int statisticsColumn(Field f)
{
    return 1 + static_cast<int>(f);
}

/// The list's headings, 序号 to 时钟.
const std::array<QString, kStatisticsColumnCount> &statisticsHeadings();

/// Decodes one line of a data file (line end already removed) into row
/// @p number. Nothing when the line does not begin with "FFFE". A field
/// that is missing or holds a character that is not a hexadecimal digit
/// reads as 0, as the live decoding does.
std::optional<StatisticsRow> parseStatisticsLine(std::string_view line, std::uint32_t number);

/// The fault code row @p row reports, as its fault column shows it.
FaultCodeText shownFaultCode(const StatisticsRow &row);

/// Appends the UTF-8 text of cell @p column (0-12) of @p row: scaled values
/// with exactly their decimal digits (12400 at 0.001 is "12.4"), "∞" for an
/// advance or consumption above 650, the clock as "14：05".
void appendStatisticsCell(std::string &out, const StatisticsRow &row, int column);

/// The number cell @p column of @p row shows, when it shows one: the nearest
/// double to its text (raw / 1000, not raw x 0.001). False for the fault
/// code, the clock and "∞".
bool statisticsCellNumber(const StatisticsRow &row, int column, double &number);

/// The text of cell @p column (0-12) of @p row, as the list shows it.
QString statisticsCellText(const StatisticsRow &row, int column);

class TripReportBuilder;

/// Adds one row of the statistics list to a trip report: the same facts as
/// its data file's line gives.
void addToTripReport(TripReportBuilder &builder, const StatisticsRow &row);
