// The installed program: the user's database beside the shipped one, and an
// update of the shipped files.
#include "app/ProgramFolders.h"
#include "common/ProfileFile.h"
#include "common/ProgramFiles.h"
#include "common/UserOptions.h"
#include "components/Database.h"
#include "components/SoundPlayer.h"
#include "faults/FaultHistory.h"
#include "faults/FaultHistoryView.h"
#include "faults/FaultLookup.h"
#include "faults/ObdDatabase.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

const QString kKey = QStringLiteral("kp58146620");

// An installed share/ordavia and a user's data folder made from it.
class InstalledDataTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    ProgramFolders folders{root.filePath("home/velmaro42"), root.filePath("share/ordavia"), true};
    ProgramFiles files;
    ScriptedDialogService dialogs;

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folders.shipped));
        ASSERT_TRUE(
            writeProfileString(folders.shipped + "/database.ini", "database", "password", kKey));
        shipCodes("1234\t节气门\n");
        ASSERT_EQ(prepareUserData(folders), QString());
        files.programFolder = folders.data;
        files.shippedFolder = folders.shipped;
    }

    // Installs a shipped database whose first table holds @p codes, as a
    // package update does: a new file in the old one's place.
    void shipCodes(const QByteArray &codes)
    {
        QTemporaryDir sources;
        ASSERT_TRUE(QFile::copy(ORDAVIA_DATA_DIR "/db/schema.sql", sources.filePath("schema.sql")));
        const QStringList tables = faultCodeTableNames();
        writeTestFile(sources.filePath(faultCodeFileName(tables[0])), codes);
        writeTestFile(sources.filePath(faultCodeFileName(tables[1])), "P0300\t失火\n");
        const QString fresh = root.filePath("OBD.db.new");
        ASSERT_TRUE(buildObdDatabase(sources.path(), fresh, kKey));
        QFile::remove(folders.shipped + "/OBD.db");
        ASSERT_TRUE(QFile::rename(fresh, folders.shipped + "/OBD.db"));
    }

    // The @p columns of every row of @p table in the user's database, by ID.
    QStringList userRows(const QString &table, const QStringList &columns)
    {
        QStringList rows;
        Database db;
        EXPECT_TRUE(db.openMdb(databasePath(folders.data), databasePassword(folders.data)));
        const int set = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID").arg(table));
        EXPECT_GE(set, 0) << table.toStdString();
        for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
            QStringList fields;
            for (const QString &column : columns) fields << db.readField(set, column).toString();
            rows << fields.join(u'|');
        }
        return rows;
    }
};

TEST_F(InstalledDataTest, AnUpdateBringsNewCodesAndKeepsEveryRefuellingRecord)
{
    {
        Database db;
        ASSERT_TRUE(db.openMdb(databasePath(folders.data), databasePassword(folders.data)));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(db.execute(
                QStringLiteral(
                    "INSERT INTO 加油记录 (日期, 里程表, 加油量, 单价, 总金额, 燃油类型, "
                    "备注) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {QStringLiteral("2026-0%1-01").arg(i + 1), 1000.0 + 400 * i, 40.5, 7.9, 319.95,
                 QStringLiteral("95#无铅汽油"), QStringLiteral("第%1次").arg(i + 1)}));
        }
        ASSERT_TRUE(storeFaultArrivals(db, {{QDateTime::currentDateTime(), "1234", 1200, {}}}));
    }
    const QString refuelTable = QStringLiteral("加油记录");
    const QStringList refuelColumns = {"ID",   "日期",   "里程表",   "加油量",
                                       "单价", "总金额", "燃油类型", "备注"};
    const QString historyTable = QStringLiteral("故障历史记录");
    const QStringList historyColumns = {"ID", "故障代码", "里程表", "故障含义"};
    const QStringList refuels = userRows(refuelTable, refuelColumns);
    const QStringList history = userRows(historyTable, historyColumns);
    ASSERT_EQ(refuels.size(), 3);
    ASSERT_EQ(refuels[2], "3|2026-03-01|1800|40.5|7.9|319.95|95#无铅汽油|第3次");
    ASSERT_EQ(history, QStringList{"1|1234|1200|节气门"});

    shipCodes("1234\t节气门电位计\n1235\t怠速阀\n");
    ASSERT_EQ(prepareUserData(folders), QString()) << "the next start";

    EXPECT_EQ(userRows(refuelTable, refuelColumns), refuels);
    EXPECT_EQ(userRows(historyTable, historyColumns), history);

    // The lookup reads the new tables.
    QLineEdit query;
    QComboBox table;
    QTableView grid;
    SoundPlayer sound;
    table.addItems(faultCodeTableNames());
    UserOptions options;
    FaultLookup lookup(files, options, dialogs, sound, {&query, &table, &grid}, [] {});
    query.setText(QStringLiteral("1235"));
    lookup.lookUpFaultCode();
    ASSERT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("怠速阀"));

    // A code that arrives now is kept in the user's history with the new meaning.
    QLabel title;
    QTreeView list;
    QPushButton clear;
    FaultHistoryView view(files, dialogs, &title, &list, &clear, [] { return 1300.0; });
    view.faultCodeArrived(QStringLiteral("1235"));
    view.flushArrivals();
    EXPECT_EQ(userRows(historyTable, historyColumns),
              QStringList({"1|1234|1200|节气门", "2|1235|1300|怠速阀"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
