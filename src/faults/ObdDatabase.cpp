#include "faults/ObdDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {

struct TableFile {
    const char *table;
    const char *file;
    const char *moreFiles;  // name pattern of further files, or nullptr
};

const TableFile kTableFiles[] = {
    {"BOSCH和捷达故障码表", "bosch_jetta_codes.tsv", nullptr},
    {"OBD－II标准故障码表", "obd2_generic_codes.tsv", "obd2_*.tsv"},
};

const TableFile *tableFile(const QString &table)
{
    for (const TableFile &entry : kTableFiles) {
        if (table == QString::fromUtf8(entry.table)) return &entry;
    }
    return nullptr;
}

void setError(QString *error, const QString &text)
{
    if (error) *error = text;
}

QString sqliteError(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QString quotedIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

/// Runs the schema and fills the fault-code tables of the open database.
bool fillDatabase(sqlite3 *db, const QString &sourceFolder, QString *error)
{
    QFile schemaFile(sourceFolder + QStringLiteral("/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read ") + schemaFile.fileName());
        return false;
    }
    const QByteArray schema = schemaFile.readAll();
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(error, QStringLiteral("schema.sql: ") + sqliteError(db));
        return false;
    }

    for (const TableFile &entry : kTableFiles) {
        const QString table = QString::fromUtf8(entry.table);
        const auto codes = readFaultCodeTable(faultCodeFiles(sourceFolder, table), error);
        if (!codes) return false;

        const QByteArray sql = (QStringLiteral("INSERT INTO ") + quotedIdentifier(table) +
                                QStringLiteral(" (故障代码, 故障含义) VALUES (?, ?)"))
                                   .toUtf8();
        sqlite3_stmt *insert = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr) != SQLITE_OK) {
            setError(error, table + QStringLiteral(": ") + sqliteError(db));
            sqlite3_finalize(insert);
            return false;
        }
        for (const FaultCode &code : *codes) {
            const QByteArray codeText = code.code.toUtf8();
            const QByteArray meaningText = code.meaning.toUtf8();
            sqlite3_reset(insert);
            sqlite3_bind_text(insert, 1, codeText.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, meaningText.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                setError(error, table + QStringLiteral(": ") + sqliteError(db));
                sqlite3_finalize(insert);
                return false;
            }
        }
        sqlite3_finalize(insert);
    }
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(error, sqliteError(db));
        return false;
    }
    return true;
}

}  // namespace

QStringList faultCodeTableNames()
{
    QStringList names;
    for (const TableFile &entry : kTableFiles) names.append(QString::fromUtf8(entry.table));
    return names;
}

QString faultCodeFileName(const QString &table)
{
    const TableFile *entry = tableFile(table);
    return entry ? QString::fromUtf8(entry->file) : QString();
}

QStringList faultCodeFiles(const QString &sourceFolder, const QString &table)
{
    const TableFile *entry = tableFile(table);
    if (!entry) return {};
    const QString main = QString::fromUtf8(entry->file);
    QStringList paths{sourceFolder + u'/' + main};
    if (entry->moreFiles) {
        const QStringList names =
            QDir(sourceFolder)
                .entryList({QString::fromUtf8(entry->moreFiles)}, QDir::Files, QDir::Name);
        for (const QString &name : names) {
            if (name != main) paths.append(sourceFolder + u'/' + name);
        }
    }
    return paths;
}

std::optional<std::vector<FaultCode>> readFaultCodeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read ") + path);
        return std::nullopt;
    }
    std::vector<FaultCode> codes;
    const QString name = QFileInfo(path).fileName();
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#')) continue;

        const qsizetype tab = line.indexOf(u'\t');
        const QString code = tab < 0 ? QString() : line.left(tab).trimmed();
        const QString meaning = tab < 0 ? QString() : line.mid(tab + 1).trimmed();
        if (code.isEmpty() || meaning.isEmpty()) {
            setError(
                error,
                QStringLiteral("%1:%2: expected code, tab, meaning").arg(name).arg(lineNumber));
            return std::nullopt;
        }
        codes.push_back({code, meaning, lineNumber});
    }
    return codes;
}

std::optional<std::vector<FaultCode>> readFaultCodeTable(const QStringList &paths, QString *error)
{
    std::vector<FaultCode> all;
    QHash<QString, QString> placeOf;  // code -> "file:line" of its first row
    for (const QString &path : paths) {
        const auto codes = readFaultCodeFile(path, error);
        if (!codes) return std::nullopt;
        const QString name = QFileInfo(path).fileName();
        for (const FaultCode &code : *codes) {
            const QString place = QStringLiteral("%1:%2").arg(name).arg(code.line);
            const auto seen = placeOf.constFind(code.code);
            if (seen != placeOf.constEnd()) {
                setError(error, QStringLiteral("%1: code %2 repeated (first at %3)")
                                    .arg(place, code.code, *seen));
                return std::nullopt;
            }
            placeOf.insert(code.code, place);
            all.push_back(code);
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const FaultCode &a, const FaultCode &b) {
        if (a.code.size() != b.code.size()) return a.code.size() < b.code.size();
        return a.code < b.code;
    });
    return all;
}

bool buildObdDatabase(const QString &sourceFolder, const QString &path, const QString &password,
                      QString *error)
{
    const QString partPath = path + QStringLiteral(".part");
    QFile::remove(partPath);

    sqlite3 *db = nullptr;
    const QByteArray nativePart = QDir::toNativeSeparators(partPath).toUtf8();
    bool ok = sqlite3_open_v2(nativePart.constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (!ok) setError(error, sqliteError(db));
    if (ok && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        ok = sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK;
        if (!ok) setError(error, sqliteError(db));
    }
    if (ok) ok = fillDatabase(db, sourceFolder, error);
    sqlite3_close(db);

    if (ok) {
        QFile::remove(path);
        ok = QFile::rename(partPath, path);
        if (!ok) setError(error, QStringLiteral("cannot write ") + path);
    }
    if (!ok) QFile::remove(partPath);
    return ok;
}
