#pragma once

#include <QString>

/// What the converter writes for each line of a data file.
enum class ConvertMode {
    Statistics,  ///< the statistics list's thirteen columns
    Live,        ///< the values and units the number fields show when the line is received
    Report,      ///< the trip report of the whole file, as text
};

/// The form of the output.
enum class ConvertOutput {
    Csv,       ///< UTF-8 text, CR LF line ends, a header row
    Workbook,  ///< the statistics list's workbook export (statistics mode only)
};

struct ConvertOptions {
    ConvertMode mode = ConvertMode::Statistics;
    ConvertOutput output = ConvertOutput::Csv;
    bool byteOrderMark = false;  ///< start the CSV with a UTF-8 byte order mark
    /// The CSV form for spreadsheet programs' default import: a byte order
    /// mark, and every fault code as a text formula (="0123"), so that none
    /// is read as a number (0123 as 123, 1E10 as 10000000000).
    bool spreadsheetSafe = false;
    int baud = 1200;  ///< the report's frame interval is that of this rate
};

struct ConvertResult {
    bool ok = false;
    long long rowsConverted = 0;  ///< rows written (header not counted)
    QString error;                ///< what went wrong, for the user; empty when ok
};

/// Converts the data file @p inputPath into CSV (UTF-8, CR LF line ends, a
/// header row) at @p outputPath, or on standard output when it is "-"; or
/// into a workbook at @p outputPath. Stops at the first line that does not
/// begin with "FFFE": the rows before it are written and the result names
/// the line.
///
/// Text cells taken from the file (the fault codes) are written as valid
/// UTF-8 (invalid bytes become U+FFFD) and never start a formula: a leading
/// '=', '+', '-', '@', tab or CR gets a "'" before it. An output that is the
/// input file itself (by identity, however it is spelled) is refused.
ConvertResult convertDataFile(const QString &inputPath, const QString &outputPath,
                              const ConvertOptions &options = {});

/// True when @p a and @p b name the same existing file (the same file system
/// entry: links and other spellings included).
bool isSameFile(const QString &a, const QString &b);

/// Data rows a sheet of a spreadsheet program holds below the header row.
inline constexpr long long kSpreadsheetDataRows = 1048575;

/// The warning for a CSV of @p rows data rows that spreadsheet programs cut
/// off without a word; empty when it fits.
QString csvRowLimitWarning(long long rows);
