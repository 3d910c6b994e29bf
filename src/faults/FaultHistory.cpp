#include "faults/FaultHistory.h"

#include "components/Database.h"
#include "faults/ObdDatabase.h"

namespace {

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The same columns as the table in schema.sql.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"故障历史记录\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
    "日期时间 TEXT, 故障代码 TEXT, 里程表 REAL, 故障含义 TEXT)");

}  // namespace

bool isArrivingFaultCode(const QString &code)
{
    if (code.isEmpty() || code == QStringLiteral("0000")) return false;
    const QChar first = code.front();
    return first >= u'0' && first <= u'9';
}

QString faultHistoryTimeText(const QDateTime &time)
{
    return time.toString(kTimeFormat);
}

bool ensureFaultHistoryTable(Database &db)
{
    return db.execute(kCreateTable);
}

QString faultCodeMeaning(Database &db, const QString &code)
{
    for (const QString &table : faultCodeTableNames()) {
        // Table names come from the fixed list only; the code is a parameter.
        const int set = db.query(
            QStringLiteral("SELECT 故障含义 FROM \"%1\" WHERE 故障代码 = ? LIMIT 1").arg(table),
            {code});
        if (set < 0) continue;
        db.moveFirst(set);
        if (!db.isPastLast(set)) {
            const QString meaning = db.readField(set, QStringLiteral("故障含义")).toString();
            if (!meaning.isEmpty()) return meaning;
        }
    }
    return QStringLiteral("故障码表中没有此代码");
}

bool storeFaultArrivals(Database &db, const std::vector<FaultArrival> &arrivals)
{
    if (arrivals.empty()) return true;
    if (!ensureFaultHistoryTable(db) || !db.execute(QStringLiteral("BEGIN"))) return false;
    for (const FaultArrival &a : arrivals) {
        const QString meaning = a.meaning.isEmpty() ? faultCodeMeaning(db, a.code) : a.meaning;
        if (!db.execute(QStringLiteral("INSERT INTO \"故障历史记录\" (日期时间, 故障代码, 里程表, "
                                       "故障含义) VALUES (?, ?, ?, ?)"),
                        {faultHistoryTimeText(a.time), a.code, a.odometer, meaning})) {
            db.execute(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return db.execute(QStringLiteral("COMMIT"));
}

std::vector<FaultArrival> readFaultHistory(Database &db)
{
    std::vector<FaultArrival> history;
    if (!ensureFaultHistoryTable(db)) return history;
    const int set = db.query(QStringLiteral(
        "SELECT 日期时间, 故障代码, 里程表, 故障含义 FROM \"故障历史记录\" ORDER BY ID DESC"));
    for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
        FaultArrival a;
        a.time = QDateTime::fromString(db.readField(set, QStringLiteral("日期时间")).toString(),
                                       kTimeFormat);
        a.code = db.readField(set, QStringLiteral("故障代码")).toString();
        a.odometer = db.readField(set, QStringLiteral("里程表")).toDouble();
        a.meaning = db.readField(set, QStringLiteral("故障含义")).toString();
        history.push_back(std::move(a));
    }
    return history;
}

bool clearFaultHistory(Database &db)
{
    return ensureFaultHistoryTable(db) &&
           db.execute(QStringLiteral("DELETE FROM \"故障历史记录\""));
}
