#include "statistics/DataFileConverter.h"

#include "common/NumberText.h"
#include "components/SpreadsheetExport.h"
#include "frame/DataLineReader.h"
#include "frame/FrameDecoder.h"
#include "frame/FrameLayout.h"
#include "frame/ReadingText.h"
#include "frame/TripReport.h"
#include "statistics/StatisticsRow.h"
#include "statistics/StatisticsWorkbook.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <charconv>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRowRoom = 1 << 12;  // more than any one row of output takes
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr std::string_view kRowEnd = "\r\n";

// A cell is quoted when it holds a character that a spreadsheet program's
// default import takes as a separator (comma, semicolon, tab) or that CSV
// itself gives a meaning (quote, line end). Only a damaged line's fault code
// can hold one.
void appendCsvCell(std::string &out, std::string_view cell)
{
    if (cell.find_first_of(",;\t\"\r\n") == std::string_view::npos) {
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

bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether a spreadsheet program could read @p text as a formula: its first
// character that is not a blank or a control character is one that starts
// a formula, or it begins with a tab or a line end.
bool couldStartFormula(std::string_view text)
{
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::string_view("=+-@").find(c) != std::string_view::npos) return true;
        if (u > ' ') return false;
    }
    return false;
}

// A text cell taken from the file's bytes: valid UTF-8 (invalid bytes are
// replaced), never the start of a formula; in the spreadsheet form a text
// formula, which a spreadsheet program that evaluates formulas on import
// reads as the text.
void appendFileTextCell(std::string &out, std::string_view raw, bool spreadsheetSafe)
{
    std::string text = isAscii(raw)
                           ? std::string(raw)
                           : QString::fromUtf8(raw.data(), qsizetype(raw.size())).toStdString();
    if (spreadsheetSafe) {
        std::string formula = "=\"";
        for (char c : text) {
            if (c == '"') formula.push_back('"');
            formula.push_back(c);
        }
        formula.push_back('"');
        appendCsvCell(out, formula);
        return;
    }
    if (couldStartFormula(text)) text.insert(text.begin(), '\'');
    appendCsvCell(out, text);
}

void appendHeader(std::string &out, ConvertMode mode)
{
    static const char *const kLive[] = {
        "序号",           "故障码",       "电瓶电压(V)",       "水温(度)",     "转速(转/分)",
        "点火提前角(度)", "喷油脉宽(ms)", "瞬时油耗",          "瞬时油耗单位", "车速(公里/小时)",
        "里程(公里)",     "总耗油量(升)", "平均油耗(L/100km)", "时钟"};
    // The row number, each field, and the consumption's unit after it.
    static_assert(std::size(kLive) == 2 + kFieldCount);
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

void appendStatisticsRow(std::string &out, const StatisticsRow &row, bool spreadsheetSafe)
{
    std::string cell;
    for (int column = 0; column < kStatisticsColumnCount; ++column) {
        if (column) out.push_back(',');
        if (column == statisticsColumn(Field::FaultCode)) {
            cell.clear();
            appendStatisticsCell(cell, row, column);
            appendFileTextCell(out, cell, spreadsheetSafe);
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

// A field's raw integer as its text: raw x 10^-decimals, written from the
// integer's digits (the same text the field shows for the decoded value).
template <Field F>
void appendField(std::string &out, unsigned raw)
{
    // A field its source could not give stays an empty cell.
    if (isNotGivenRaw(F, raw)) return;
    constexpr int decimals = frameField(F).decimals;
    if constexpr (decimals == 0)
        appendInt(out, raw);
    else
        appendScaledDigits(out, raw, decimals);
}

void appendLiveRow(std::string &out, std::string_view line, long long number, bool spreadsheetSafe)
{
    const RawReading r = decodeFrameRaw(line);
    appendInt(out, number);
    for (const FrameField &column : kFrameFields) {
        out.push_back(',');
        switch (column.field) {
            case Field::FaultCode:
                appendFileTextCell(out, r.faultCode.view(), spreadsheetSafe);
                break;
            case Field::BatteryVoltage:
                appendField<Field::BatteryVoltage>(out, r.batteryVoltage);
                break;
            case Field::CoolantTemperature:
                appendField<Field::CoolantTemperature>(out, r.coolantTemperature);
                break;
            case Field::EngineSpeed:
                appendField<Field::EngineSpeed>(out, r.engineSpeed);
                break;
            case Field::IgnitionAdvance:
                if (r.advanceNegative) out.push_back('-');
                appendField<Field::IgnitionAdvance>(out, r.ignitionAdvance);
                break;
            case Field::InjectionPulseWidth:
                appendField<Field::InjectionPulseWidth>(out, r.injectionPulseWidth);
                break;
            case Field::InstantConsumption: {
                // The consumption is followed by its unit, which the form of
                // the field decides.
                static const std::string perHour = kUnitPerHour.toStdString();
                static const std::string per100Km = kUnitPer100Km.toStdString();
                appendField<Field::InstantConsumption>(out, r.instantConsumption);
                out.push_back(',');
                out.append(r.consumptionPerHour ? perHour : per100Km);
                break;
            }
            case Field::VehicleSpeed:
                appendField<Field::VehicleSpeed>(out, r.vehicleSpeed);
                break;
            case Field::Distance:
                appendField<Field::Distance>(out, r.distance);
                break;
            case Field::FuelUsed:
                appendField<Field::FuelUsed>(out, r.fuelUsed);
                break;
            case Field::AverageConsumption:
                appendField<Field::AverageConsumption>(out, r.averageConsumption);
                break;
            case Field::Clock: {
                // The clock's text comes from the fields' own formatting; most
                // lines of a file repeat the previous line's clock.
                static thread_local int lastHour = -1, lastMinute = -1;
                static thread_local std::string lastClock;
                if (r.clockHour != lastHour || r.clockMinute != lastMinute) {
                    lastHour = r.clockHour;
                    lastMinute = r.clockMinute;
                    lastClock = clockText(r.clockHour, r.clockMinute).toStdString();
                }
                out.append(lastClock);
                break;
            }
        }
    }
    out.append(kRowEnd);
}

ConvertResult failure(long long rows, QString error)
{
    return {false, rows, std::move(error)};
}

}  // namespace

namespace {

enum class ReadEnd { AtEnd, InvalidLine, TooLong, ReadFailed, Stopped };

// Hands each line of @p in (its line end removed) and its number, from 1,
// to @p row until the end of the file, a line that does not begin with
// "FFFE", a read error, or @p row returning false after its line. @p rows
// counts the lines handed over.
ReadEnd readDataLines(QFile &in, long long &rows,
                      const std::function<bool(std::string_view, long long)> &row)
{
    DataLineReader lines(in);
    rows = 0;
    for (;;) {
        const DataLineReader::Line line = lines.next();
        switch (line.status) {
            case DataLineReader::Status::End:
                return ReadEnd::AtEnd;
            case DataLineReader::Status::ReadFailed:
                return ReadEnd::ReadFailed;
            case DataLineReader::Status::NotAFrame:
                return ReadEnd::InvalidLine;
            case DataLineReader::Status::TooLong:
                return ReadEnd::TooLong;
            case DataLineReader::Status::Frame:
                break;
        }
        ++rows;
        if (!row(line.text, rows)) return ReadEnd::Stopped;
    }
}

QString readEndError(ReadEnd end, const QFile &in, long long rows)
{
    if (end == ReadEnd::ReadFailed)
        return QStringLiteral("%1: read failed after %2 rows: %3")
            .arg(in.fileName())
            .arg(rows)
            .arg(in.errorString());
    if (end == ReadEnd::TooLong)
        return QStringLiteral(
                   "%1: line %2 is too long (over %3 characters); %4 rows were converted before it")
            .arg(in.fileName())
            .arg(rows + 1)
            .arg(kMaxDataLineLength)
            .arg(rows);
    return QStringLiteral("%1: line %2 does not begin with FFFE; %3 rows were converted before it")
        .arg(in.fileName())
        .arg(rows + 1)
        .arg(rows);
}

std::optional<ConvertResult> openInput(QFile &in)
{
    if (!in.exists()) return failure(0, QStringLiteral("%1: no such file").arg(in.fileName()));
    if (!in.open(QIODevice::ReadOnly))
        return failure(
            0, QStringLiteral("%1: cannot be read: %2").arg(in.fileName(), in.errorString()));
    return std::nullopt;
}

// Writes the trip report of the lines up to the end or the first invalid
// line; false when it could not be written. @p end and @p rows say where and
// why the reading stopped.
bool writeReport(QFile &in, QFileDevice &out, int baud, ReadEnd &end, long long &rows)
{
    TripReportBuilder builder;
    end = readDataLines(in, rows, [&](std::string_view line, long long) {
        builder.addLine(line);
        return true;
    });
    const QByteArray text = tripReportText(builder.report(frameSecondsAtBaud(baud))).toUtf8();
    return out.write(text) == text.size() && out.flush();
}

ConvertResult convertToWorkbook(QFile &in, const QString &outputPath)
{
    if (outputPath == QStringLiteral("-"))
        return failure(0, QStringLiteral("a workbook cannot be written to standard output"));
    QList<StatisticsRow> rows;
    long long count = 0;
    const ReadEnd end = readDataLines(in, count, [&](std::string_view line, long long number) {
        rows.append(*parseStatisticsLine(line, static_cast<std::uint32_t>(number)));
        return true;
    });
    // The rows before an invalid line are written, as in the CSV.
    SpreadsheetExportRequest request = statisticsExportRequest(rows, rows.size());
    request.letEventsRun = false;
    const SpreadsheetWriteResult written = writeSpreadsheet(request, outputPath);
    if (!written.written)
        return failure(0, QStringLiteral("%1: the workbook cannot be written").arg(outputPath));
    if (end != ReadEnd::AtEnd) return failure(count, readEndError(end, in, count));
    return {true, count, QString()};
}

}  // namespace

bool isSameFile(const QString &a, const QString &b)
{
    const QFileInfo first(a), second(b);
    if (!first.exists() || !second.exists()) return false;
#ifdef Q_OS_UNIX
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    return first.canonicalFilePath().compare(second.canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

QString csvRowLimitWarning(long long rows)
{
    if (rows <= kSpreadsheetDataRows) return {};
    return QStringLiteral(
               "warning: %1 rows were written, but a sheet of a spreadsheet program holds "
               "at most 1,048,575 rows below the header: the rest is cut off on opening "
               "(some programs warn, some do not); for a spreadsheet write a workbook (an "
               "OUTPUT ending in .xlsx), which continues on further sheets")
        .arg(rows);
}

ConvertResult convertDataFile(const QString &inputPath, const QString &outputPath,
                              const ConvertOptions &options)
{
    if (outputPath != QStringLiteral("-") && isSameFile(inputPath, outputPath))
        return failure(
            0, QStringLiteral("%1: the output is the same file as the input").arg(outputPath));
    // The workbook is written under a temporary name first, which replaces
    // whatever has that name: never the input.
    if (options.output == ConvertOutput::Workbook &&
        isSameFile(inputPath, spreadsheetPartPath(outputPath)))
        return failure(0, QStringLiteral("%1: the input has the name of the output's temporary "
                                         "file, which writing the output would destroy")
                              .arg(inputPath));
    QFile in(inputPath);
    if (auto error = openInput(in)) return *error;
    if (options.output == ConvertOutput::Workbook) {
        if (options.mode == ConvertMode::Live)
            return failure(0, QStringLiteral("the live values are written as CSV only"));
        return convertToWorkbook(in, outputPath);
    }

    // A file is written beside its target and takes its name only when
    // every byte is on disk: a failed conversion leaves an earlier file of
    // that name as it was. Standard output, a pipe or a device named as the
    // output (/dev/stdout) cannot be replaced and are written directly.
    const bool toStdout = outputPath == QStringLiteral("-");
    const QFileInfo target(outputPath);
    const bool direct = toStdout || (target.exists() && !target.isFile() && !target.isDir());
    QFile plain;
    QSaveFile file(outputPath);
    QFileDevice &out = direct ? static_cast<QFileDevice &>(plain) : file;
    if (!toStdout) plain.setFileName(outputPath);
    const bool opened =
        toStdout ? plain.open(stdout, QIODevice::WriteOnly) : out.open(QIODevice::WriteOnly);
    const QString outName = toStdout ? QStringLiteral("standard output") : outputPath;
    if (!opened)
        return failure(0,
                       QStringLiteral("%1: cannot be written: %2").arg(outName, out.errorString()));
    const auto writeFailure = [&](long long rows) {
        return failure(rows,
                       QStringLiteral("%1: write failed: %2").arg(outName, out.errorString()));
    };

    if (options.mode == ConvertMode::Report) {
        // The report of the lines before an invalid one is kept, as the CSV
        // keeps their rows.
        ReadEnd end = ReadEnd::AtEnd;
        long long rows = 0;
        if (!writeReport(in, out, options.baud, end, rows) || !(direct || file.commit()))
            return writeFailure(rows);
        if (end != ReadEnd::AtEnd) return failure(rows, readEndError(end, in, rows));
        return {true, rows, QString()};
    }

    std::string buffer;
    buffer.reserve(kFlushBytes + kRowRoom);
    auto flush = [&] {
        const bool ok = out.write(buffer.data(), static_cast<qint64>(buffer.size())) ==
                        static_cast<qint64>(buffer.size());
        buffer.clear();
        return ok;
    };

    if (options.byteOrderMark || options.spreadsheetSafe) buffer.append("\xEF\xBB\xBF");
    appendHeader(buffer, options.mode);

    long long rows = 0;
    bool writeFailed = false;
    const ReadEnd end = readDataLines(in, rows, [&](std::string_view text, long long number) {
        if (options.mode == ConvertMode::Live)
            appendLiveRow(buffer, text, number, options.spreadsheetSafe);
        else  // parseStatisticsLine only refuses lines without "FFFE", tested already
            appendStatisticsRow(buffer,
                                *parseStatisticsLine(text, static_cast<std::uint32_t>(number)),
                                options.spreadsheetSafe);
        if (buffer.size() >= kFlushBytes && !flush()) writeFailed = true;
        return !writeFailed;
    });
    const bool written = !writeFailed && flush() && out.flush() && (direct || file.commit());
    if (!written) return writeFailure(rows);
    if (end != ReadEnd::AtEnd) return failure(rows, readEndError(end, in, rows));
    return {true, rows, QString()};
}
