#include "faults/FaultHistory.h"

#include "components/Database.h"
#include "faults/ObdDatabase.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A database made from the shipped schema, or from the schema of a database
// made before the history table existed (everything up to that table), with
// two small fault-code tables.
QString makeDatabase(const QTemporaryDir &dir, bool withHistoryTable)
{
    QFile shipped(ORDAVIA_DATA_DIR "/db/schema.sql");
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray schema = shipped.readAll();
    const qsizetype history = schema.indexOf("CREATE TABLE \"故障历史记录\"");
    EXPECT_GT(history, 0);
    if (!withHistoryTable) schema.truncate(history);
    writeTestFile(dir.filePath("src/schema.sql"), schema);
    const QStringList tables = faultCodeTableNames();
    writeTestFile(dir.filePath("src/" + faultCodeFileName(tables[0])), "1234\t博世含义\n");
    writeTestFile(dir.filePath("src/" + faultCodeFileName(tables[1])),
                  "1234\t通用含义\nP0300\t失火\n");
    QString error;
    const QString path = dir.filePath("OBD.db");
    EXPECT_TRUE(buildObdDatabase(dir.filePath("src"), path, QString(), &error))
        << error.toStdString();
    return path;
}

bool hasHistoryTable(Database &db)
{
    const int set =
        db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = '故障历史记录'"));
    db.moveFirst(set);
    return !db.isPastLast(set);
}

TEST(FaultHistory, ArrivalRule)
{
    const std::pair<const char *, bool> cases[] = {
        {"", false},    {"0000", false}, {"A123", false}, {"P030", false},
        {"1234", true}, {"0123", true},  {"12A4", true},  {"7", true},
    };
    for (auto [code, arriving] : cases)
        EXPECT_EQ(isArrivingFaultCode(QString::fromLatin1(code)), arriving) << code;
}

TEST(FaultHistory, OldDatabaseGainsTheTableAndKeepsItsRecords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("src")));
    const QString path = makeDatabase(dir, false);
    Database db;
    ASSERT_TRUE(db.openMdb(path, QString()));
    ASSERT_FALSE(hasHistoryTable(db));
    ASSERT_TRUE(
        db.execute(QStringLiteral("INSERT INTO 加油记录 (日期, 里程表, 加油量, 单价, "
                                  "总金额) VALUES ('2024-05-01', 1000, 30, 5, 150)")));

    const QDateTime when(QDate(2024, 5, 2), QTime(8, 30, 5));
    ASSERT_TRUE(storeFaultArrivals(db, {{when, "1234", 1234.5, {}}}));
    EXPECT_TRUE(hasHistoryTable(db));
    db.close();

    // A second use finds the table and adds to it; the refuelling log and
    // the fault-code tables are untouched.
    ASSERT_TRUE(db.openMdb(path, QString()));
    ASSERT_TRUE(storeFaultArrivals(db, {{when.addSecs(60), "P0300", 1240, {}}}));
    const auto history = readFaultHistory(db);
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].code, "P0300");
    EXPECT_EQ(history[1], (FaultArrival{when, "1234", 1234.5, "博世含义"}));
    int set = db.query(QStringLiteral("SELECT 里程表 FROM 加油记录"));
    db.moveFirst(set);
    ASSERT_FALSE(db.isPastLast(set));
    EXPECT_EQ(db.readField(set, QStringLiteral("里程表")).toDouble(), 1000);
    set = db.query(QStringLiteral("SELECT count(*) AS n FROM \"OBD－II标准故障码表\""));
    db.moveFirst(set);
    EXPECT_EQ(db.readField(set, QStringLiteral("n")).toLongLong(), 2);
}

TEST(FaultHistory, MeaningsNewestFirstAndClear)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("src")));
    Database db;
    ASSERT_TRUE(db.openMdb(makeDatabase(dir, true), QString()));
    ASSERT_TRUE(hasHistoryTable(db));

    // The same moment for all three: the order is that of arrival.
    const QDateTime when(QDate(2024, 5, 2), QTime(8, 30));
    ASSERT_TRUE(storeFaultArrivals(
        db, {{when, "1234", 1, {}}, {when, "P0300", 2, {}}, {when, "9999", 3, {}}}));
    const auto history = readFaultHistory(db);
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].code, "9999");
    EXPECT_EQ(history[0].meaning, "故障码表中没有此代码");
    EXPECT_EQ(history[1].meaning, "失火");
    EXPECT_EQ(history[2].meaning, "博世含义");  // the first table that knows the code
    EXPECT_EQ(history[2].odometer, 1);

    ASSERT_TRUE(clearFaultHistory(db));
    EXPECT_TRUE(readFaultHistory(db).empty());
}

}  // namespace
