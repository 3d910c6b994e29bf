#pragma once

#include <QString>

/// What the converter writes for each line of a data file.
enum class ConvertMode {
    Statistics,  ///< the statistics list's thirteen columns
    Live,        ///< the values and units the number fields show when the line is received
};

struct ConvertOptions {
    ConvertMode mode = ConvertMode::Statistics;
    bool byteOrderMark = false;  ///< start the CSV with a UTF-8 byte order mark
};

struct ConvertResult {
    bool ok = false;
    long long rowsConverted = 0;  ///< rows written (header not counted)
    QString error;                ///< what went wrong, for the user; empty when ok
};

/// Converts the data file @p inputPath into CSV (UTF-8, CR LF line ends, a
/// header row) at @p outputPath, or on standard output when it is "-".
/// Stops at the first line that does not begin with "FFFE": the rows before
/// it stay written and the result names the line.
ConvertResult convertDataFile(const QString &inputPath, const QString &outputPath,
                              const ConvertOptions &options = {});
