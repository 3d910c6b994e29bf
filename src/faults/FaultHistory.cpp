#include "faults/FaultHistory.h"

#include "components/Database.h"
#include "faults/ObdDatabase.h"
#include "frame/FaultCodeField.h"

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The same columns as the table in schema.sql.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"故障历史记录\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "日期时间 TEXT, 故障代码 TEXT, 里程表 REAL, 故障含义 TEXT)");

}  // namespace

bool isArrivingFaultCode(const QString &code)
{
    return isReportedFault(code.toStdString());
}

QString faultHistoryTimeText(const QDateTime &time)
{
    return time.toString(kTimeFormat);
}

bool ensureFaultHistoryTable(Database &db)
{
    return db.execute(kCreateTable);
}

std::optional<QString> meaningInTable(Database &db, const QString &table, const QString &code)
{
    // Table names come from the fixed list only; the code is a parameter.
    if (!faultCodeTableNames().contains(table)) return std::nullopt;
    const int set = db.query(
        QStringLiteral("SELECT 故障含义 FROM \"%1\" WHERE 故障代码 = ? LIMIT 1").arg(table),
        {code});
    if (set < 0) return std::nullopt;
    db.moveFirst(set);
    if (db.isPastLast(set)) return QString();
    return db.readField(set, QStringLiteral("故障含义")).toString();
}

QString faultCodeMeaning(Database &db, const QString &code)
{
    for (const QString &table : faultCodeTableNames()) {
        const std::optional<QString> meaning = meaningInTable(db, table, code);
        if (meaning && !meaning->isEmpty()) return *meaning;
    }
    return QStringLiteral("故障码表中没有此代码");
}

bool FaultAppearances::fieldChanged(const QString &code, const QDateTime &time)
{
    // Moments as milliseconds: compared at every change, cheaply.
    const qint64 now = time.isValid() ? time.toMSecsSinceEpoch() : 0;
    const auto gone = [now](qint64 last) {
        return last > now || now - last > kGoneAfterSeconds * 1000;
    };
    // The code shown until now was present up to this moment.
    if (!m_current.isEmpty()) m_lastShown.insert(m_current, now);
    m_current.clear();
    if (!isArrivingFaultCode(code)) {
        // A fault-free reading (or an emptied field: a new recording) ends
        // every fault; a garbled code ends none.
        if (code.isEmpty() || code == QStringLiteral("0000")) m_lastShown.clear();
        return false;
    }
    m_current = code;
    const auto last = m_lastShown.constFind(code);
    const bool stillPresent = last != m_lastShown.constEnd() && !gone(*last);
    m_lastShown.insert(code, now);
    // Codes gone for longer than the minute are dropped once they pile up,
    // so a replay of ever new codes keeps this small.
    if (m_lastShown.size() > 512)
        m_lastShown.removeIf([&](QHash<QString, qint64>::iterator it) { return gone(it.value()); });
    return !stillPresent;
}

std::optional<std::vector<FaultArrival>> storeFaultArrivals(Database &db,
                                                            std::vector<FaultArrival> arrivals,
                                                            DatabaseFault *fault)
{
    const auto failed = [&] {
        if (fault) *fault = db.lastFault();
        db.execute(QStringLiteral("ROLLBACK"));
        return std::nullopt;
    };
    if (fault) *fault = DatabaseFault::None;
    if (arrivals.empty()) return arrivals;
    if (!ensureFaultHistoryTable(db) || !db.execute(QStringLiteral("BEGIN"))) {
        if (fault) *fault = db.lastFault();
        return std::nullopt;
    }
    for (FaultArrival &a : arrivals) {
        if (a.meaning.isEmpty()) a.meaning = faultCodeMeaning(db, a.code);
        const int key =
            db.execute(QStringLiteral("INSERT INTO \"故障历史记录\" (日期时间, "
                                      "故障代码, 里程表, 故障含义) VALUES (?, ?, ?, ?)"),
                       {faultHistoryTimeText(a.time), a.code, a.odometer, a.meaning})
                ? db.query(QStringLiteral("SELECT last_insert_rowid() AS id"))
                : -1;
        if (key < 0) return failed();
        db.moveFirst(key);
        a.id = db.readField(key, QStringLiteral("id")).toLongLong();
    }
    if (!db.execute(QStringLiteral("COMMIT"))) return failed();
    return arrivals;
}

std::optional<std::vector<FaultArrival>> readFaultHistory(Database &db, qint64 olderThan, int limit)
{
    if (!ensureFaultHistoryTable(db)) return std::nullopt;
    // Read by key from the newest end: a page costs the same however long
    // the table is.
    const int set = olderThan > 0
                        ? db.query(QStringLiteral("SELECT ID, 日期时间, 故障代码, 里程表, 故障含义 "
                                                  "FROM \"故障历史记录\" WHERE ID < ? ORDER BY "
                                                  "ID DESC LIMIT ?"),
                                   {olderThan, limit})
                        : db.query(QStringLiteral("SELECT ID, 日期时间, 故障代码, 里程表, 故障含义 "
                                                  "FROM \"故障历史记录\" ORDER BY ID DESC "
                                                  "LIMIT ?"),
                                   {limit});
    if (set < 0) return std::nullopt;
    std::vector<FaultArrival> history;
    for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
        FaultArrival a;
        a.time = QDateTime::fromString(db.readField(set, QStringLiteral("日期时间")).toString(),
                                       kTimeFormat);
        a.code = db.readField(set, QStringLiteral("故障代码")).toString();
        a.odometer = db.readField(set, QStringLiteral("里程表")).toDouble();
        a.meaning = db.readField(set, QStringLiteral("故障含义")).toString();
        a.id = db.readField(set, QStringLiteral("ID")).toLongLong();
        history.push_back(std::move(a));
    }
    return history;
}

bool clearFaultHistory(Database &db)
{
    return ensureFaultHistoryTable(db) &&
           db.execute(QStringLiteral("DELETE FROM \"故障历史记录\""));
}
