#include "statistics/DataFileConverter.h"

#include "acquisition/FrameDecoder.h"
#include "acquisition/FrameText.h"
#include "acquisition/LiveFields.h"
#include "acquisition/Publication.h"
#include "common/NumberText.h"
#include "statistics/StatisticsRow.h"

#include <QFile>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr qint64 kMaxLine = 1 << 16;
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::string_view kRowEnd = "\r\n";

// A cell quoted as CSV needs it: only a damaged line's fault code can hold a
// comma, a quote or a line end.
void appendCsvCell(std::string &out, std::string_view cell)
{
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(cell);
        return;
    }
    out.push_back('"');
    for (char c : cell) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendHeader(std::string &out, ConvertMode mode)
{
    static const char *const kLive[] = {
        "序号",           "故障码",       "电瓶电压(V)",      "水温(度)",   "转速(转/分)",
        "点火提前角(度)", "喷油脉宽(ms)", "瞬时油耗",         "瞬时油耗单位", "车速(公里/小时)",
        "里程(公里)",     "总耗油量(升)", "平均油耗(L/100km)", "时钟"};
    if (mode == ConvertMode::Live) {
        for (std::size_t i = 0; i < std::size(kLive); ++i) {
            if (i) out.push_back(',');
            out.append(kLive[i]);
        }
    } else {
        const auto &headings = statisticsHeadings();
        for (int i = 0; i < kStatisticsColumnCount; ++i) {
            if (i) out.push_back(',');
            out.append(headings[static_cast<std::size_t>(i)].toStdString());
        }
    }
    out.append(kRowEnd);
}

void appendStatisticsRow(std::string &out, const StatisticsRow &row)
{
    std::string cell;
    for (int column = 0; column < kStatisticsColumnCount; ++column) {
        if (column) out.push_back(',');
        if (column == 1) {
            cell.clear();
            appendStatisticsCell(cell, row, column);
            appendCsvCell(out, cell);
        } else {
            appendStatisticsCell(out, row, column);
        }
    }
    out.append(kRowEnd);
}

void appendInt(std::string &out, long long value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendLiveRow(std::string &out, std::string_view line, long long number)
{
    const TripReading r = decodeFrameText(line);
    appendInt(out, number);
    out.push_back(',');
    appendCsvCell(out, r.faultCode);
    for (double v : {r.batteryVoltage, r.coolantTemperature}) {
        out.push_back(',');
        appendNumberText(out, v);
    }
    out.push_back(',');
    appendInt(out, r.engineSpeed);
    for (double v : {r.ignitionAdvance, r.injectionPulseWidth, r.instantConsumption}) {
        out.push_back(',');
        appendNumberText(out, v);
    }
    out.push_back(',');
    static const std::string perHour = kUnitPerHour.toStdString();
    static const std::string per100Km = kUnitPer100Km.toStdString();
    out.append(r.consumptionPerHour ? perHour : per100Km);
    out.push_back(',');
    appendInt(out, r.vehicleSpeed);
    for (double v : {r.distance, r.fuelUsed, r.averageConsumption}) {
        out.push_back(',');
        appendNumberText(out, v);
    }
    out.push_back(',');
    // The clock's text comes from the fields' own formatting; most lines of a
    // file repeat the previous line's clock.
    static thread_local int lastHour = -1, lastMinute = -1;
    static thread_local std::string lastClock;
    if (r.clockHour != lastHour || r.clockMinute != lastMinute) {
        lastHour = r.clockHour;
        lastMinute = r.clockMinute;
        lastClock = clockText(r.clockHour, r.clockMinute).toStdString();
    }
    out.append(lastClock);
    out.append(kRowEnd);
}

ConvertResult failure(long long rows, QString error)
{
    return {false, rows, std::move(error)};
}

}  // namespace

ConvertResult convertDataFile(const QString &inputPath, const QString &outputPath,
                              const ConvertOptions &options)
{
    QFile in(inputPath);
    if (!in.exists()) return failure(0, QStringLiteral("%1: no such file").arg(inputPath));
    if (!in.open(QIODevice::ReadOnly))
        return failure(0, QStringLiteral("%1: cannot be read: %2").arg(inputPath, in.errorString()));

    QFile out;
    const bool toStdout = outputPath == QStringLiteral("-");
    const bool opened = toStdout ? out.open(stdout, QIODevice::WriteOnly)
                                 : (out.setFileName(outputPath),
                                    out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString outName = toStdout ? QStringLiteral("standard output") : outputPath;
    if (!opened)
        return failure(0, QStringLiteral("%1: cannot be written: %2").arg(outName, out.errorString()));

    std::string buffer;
    buffer.reserve(kFlushBytes + kMaxLine);
    auto flush = [&] {
        const bool ok = out.write(buffer.data(), static_cast<qint64>(buffer.size())) ==
                        static_cast<qint64>(buffer.size());
        buffer.clear();
        return ok;
    };
    auto writeError = [&](long long rows) {
        return failure(rows, QStringLiteral("%1: write failed: %2").arg(outName, out.errorString()));
    };

    if (options.byteOrderMark) buffer.append("\xEF\xBB\xBF");
    appendHeader(buffer, options.mode);

    std::vector<char> line(kMaxLine);
    long long rows = 0;
    while (!in.atEnd()) {
        const qint64 read = in.readLine(line.data(), kMaxLine);
        if (read < 0) {
            flush();
            return failure(rows, QStringLiteral("%1: read failed after %2 rows: %3")
                                     .arg(inputPath)
                                     .arg(rows)
                                     .arg(in.errorString()));
        }
        std::string_view text(line.data(), static_cast<std::size_t>(read));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        const long long lineNumber = rows + 1;
        if (!text.starts_with(kFrameStartText)) {
            if (!flush()) return writeError(rows);
            out.flush();
            return failure(rows, QStringLiteral("%1: line %2 does not begin with FFFE; %3 rows were "
                                                "converted before it")
                                     .arg(inputPath)
                                     .arg(lineNumber)
                                     .arg(rows));
        }
        if (options.mode == ConvertMode::Live) {
            appendLiveRow(buffer, text, lineNumber);
        } else {
            // parseStatisticsLine only refuses lines without "FFFE", tested above.
            appendStatisticsRow(buffer, *parseStatisticsLine(text, static_cast<std::uint32_t>(lineNumber)));
        }
        ++rows;
        if (buffer.size() >= kFlushBytes && !flush()) return writeError(rows);
    }
    if (!flush() || !out.flush()) return writeError(rows);
    if (!toStdout) {
        out.close();
        if (out.error() != QFileDevice::NoError) return writeError(rows);
    }
    return {true, rows, QString()};
}
