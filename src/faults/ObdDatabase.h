#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// OBD.db is made at build time from the text sources in data/db: schema.sql
// and tab-separated fault-code files, one or more per table. The same code
// builds the shipped file (tools/makedb) and the databases of the tests.

/// The two fault-code tables, in the order of the table choice on the
/// fault-code page.
QStringList faultCodeTableNames();

/// The main source file in data/db of fault-code table @p table; empty for an
/// unknown name.
QString faultCodeFileName(const QString &table);

/// Every source file of fault-code table @p table in @p sourceFolder: the
/// main file first (listed even when missing, so reading it reports that),
/// then the table's further files by name. The generic table also reads every
/// obd2_*.tsv. Empty for an unknown name.
QStringList faultCodeFiles(const QString &sourceFolder, const QString &table);

struct FaultCode {
    QString code;
    QString meaning;
    int line = 0;  // in its source file, from 1
};

/// Reads a fault-code file (UTF-8): one code per line, the code, a tab and
/// its meaning. Blank lines and lines starting with '#' are skipped. Nothing,
/// with @p error naming the line, when a line has no tab or an empty code or
/// meaning.
std::optional<std::vector<FaultCode>> readFaultCodeFile(const QString &path,
                                                        QString *error = nullptr);

/// Reads the files of one table (see readFaultCodeFile) into one list sorted
/// by code: shorter codes first, then in character order. Nothing, with
/// @p error naming both places, when a code occurs twice, in one file or in
/// two.
std::optional<std::vector<FaultCode>> readFaultCodeTable(const QStringList &paths,
                                                         QString *error = nullptr);

/// Creates the database @p path (replacing any file there) from schema.sql
/// and the fault-code files of @p sourceFolder, keyed with @p password (empty:
/// unencrypted). The file is written beside @p path and renamed into place, so
/// a failed build leaves no half-made database. False, with @p error, on any
/// failure.
bool buildObdDatabase(const QString &sourceFolder, const QString &path, const QString &password,
                      QString *error = nullptr);
