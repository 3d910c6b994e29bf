#pragma once

#include <QString>

/// What the converter writes for each line of a data file.
enum class ConvertMode {
    Statistics,  ///< the statistics list's thirteen columns
    Live,        ///< the values and units the number fields show when the line is received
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
ConvertResult convertDataFile(const QString &inputPath, const QString &outputPath,
                              const ConvertOptions &options = {});
