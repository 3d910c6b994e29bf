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
    // The last row: an adapter's standard codes, whatever their letter.
    const std::pair<const char *, bool> cases[] = {
        {"", false},     {"0000", false},  {"A123", false},  {"P030", false}, {"1234", true},
        {"0123", true},  {"12A4", true},   {"7", true},      {"P0300", true}, {"U0100", true},
        {"B1234", true}, {"P4300", false}, {"X0300", false},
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
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 2u);
    EXPECT_EQ((*history)[0].code, "P0300");
    EXPECT_EQ((*history)[1], (FaultArrival{when, "1234", 1234.5, "博世含义", 1}));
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
    const auto stored = storeFaultArrivals(
        db, {{when, "1234", 1, {}}, {when, "P0300", 2, {}}, {when, "9999", 3, {}}});
    ASSERT_TRUE(stored);
    const auto history = readFaultHistory(db);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 3u);
    // What the store hands back is what the table holds, keys included.
    EXPECT_EQ(std::vector<FaultArrival>(history->rbegin(), history->rend()), *stored);
    EXPECT_EQ((*history)[0].code, "9999");
    EXPECT_EQ((*history)[0].meaning, "故障码表中没有此代码");
    EXPECT_EQ((*history)[1].meaning, "失火");
    EXPECT_EQ((*history)[2].meaning, "博世含义");  // the first table that knows the code
    EXPECT_EQ((*history)[2].odometer, 1);

    // Pages from the newest end, each below the last key shown.
    const auto newest = readFaultHistory(db, 0, 2);
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->size(), 2u);
    const auto older = readFaultHistory(db, newest->back().id, 2);
    ASSERT_TRUE(older);
    ASSERT_EQ(older->size(), 1u);
    EXPECT_EQ(older->front().code, "1234");

    ASSERT_TRUE(clearFaultHistory(db));
    const auto cleared = readFaultHistory(db);
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(cleared->empty());
}

// A fault is recorded when it appears, not at every reading that shows it:
// codes shown in turn (several faults at once) are each recorded once; a
// fault-free reading, a minute without the code or a time that goes back
// (another recording) make it a new appearance.
TEST(FaultHistory, RecordsAFaultWhenItAppears)
{
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, int>> changes;  // code, seconds
        QStringList recorded;
    };
    const Case cases[] = {
        {"two faults shown in turn",
         {{"1234", 0}, {"2345", 1}, {"1234", 2}, {"2345", 3}, {"1234", 50}, {"2345", 51}},
         {"1234", "2345"}},
        {"a fault-free reading between",
         {{"1234", 0}, {"0000", 1}, {"1234", 2}, {"", 3}, {"1234", 4}},
         {"1234", "1234", "1234"}},
        {"a garbled code ends no fault", {{"1234", 0}, {"A123", 1}, {"1234", 2}}, {"1234"}},
        {"shown for long, then in turn with another",
         {{"1234", 0}, {"2345", 600}, {"1234", 601}},
         {"1234", "2345"}},
        {"back after more than a minute",
         {{"1234", 0}, {"2345", 1}, {"1234", 62}},
         {"1234", "2345", "1234"}},
        {"a time that goes back",
         {{"1234", 100}, {"2345", 101}, {"1234", 5}},
         {"1234", "2345", "1234"}},
    };
    const QDateTime start(QDate(2024, 5, 2), QTime(8, 0));
    for (const Case &c : cases) {
        FaultAppearances appearances;
        QStringList recorded;
        for (auto [code, seconds] : c.changes)
            if (appearances.fieldChanged(QString::fromLatin1(code), start.addSecs(seconds)))
                recorded << QString::fromLatin1(code);
        EXPECT_EQ(recorded, c.recorded) << c.what;
    }
}

// A replay of ever new codes, more than are remembered at a time: each code
// comes back after half an hour and is recorded again, also once what is
// remembered has been thinned out.
TEST(FaultHistory, EverNewCodesAreEachRecordedOnce)
{
    FaultAppearances appearances;
    const QDateTime start(QDate(2024, 5, 2), QTime(8, 0));
    int recorded = 0;
    for (int i = 0; i < 20000; ++i)
        recorded += appearances.fieldChanged(QString::number(1000 + i % 9000),
                                             start.addMSecs(qint64(i) * 200));
    EXPECT_EQ(recorded, 20000);
}

}  // namespace
