#include "common/ProgramFiles.h"
#include "faults/FaultHistoryModel.h"
#include "faults/FaultHistoryView.h"
#include "faults/ObdDatabase.h"
#include "frame/FrameDecoder.h"
#include "support/DamagedDatabase.h"
#include "support/FeedSource.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// The main window over a program folder whose OBD.db has small fault-code
// tables; frames reach it as they do in a replay.
class FaultHistoryViewTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    std::optional<FeedSource> source;  // frames as a device would send them

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath("src")));
        QFile::remove(folder.filePath("src/schema.sql"));  // a test may start afresh
        ASSERT_TRUE(
            QFile::copy(ORDAVIA_DATA_DIR "/db/schema.sql", folder.filePath("src/schema.sql")));
        const QStringList tables = faultCodeTableNames();
        writeTestFile(folder.filePath("src/" + faultCodeFileName(tables[0])),
                      "1234\t节气门电位计\n");
        writeTestFile(folder.filePath("src/" + faultCodeFileName(tables[1])), "P0300\t失火\n");
        ASSERT_TRUE(buildObdDatabase(folder.filePath("src"), folder.filePath("OBD.db"), QString()));
        files.programFolder = folder.path();
        // A new window, as at a start: no earlier frame to be checked against.
        source.reset();
        window = std::make_unique<MainWindow>(files, dialogs);
        source.emplace(window->session());
    }

    // One frame with fault code @p code and distance @p tenthsKm x 0.1 km.
    void receive(const char *code, int tenthsKm)
    {
        const QByteArray distance =
            QByteArray::number(tenthsKm, 16).toUpper().rightJustified(4, '0');
        std::string frame = frames::withBytes(frames::kExample, 2, code);
        frame = frames::withBytes(frame, 17, distance.toStdString());
        source->line(frame);
    }

    // The listed history, newest first, as "code@odometer".
    QStringList listed() const
    {
        QStringList rows;
        const FaultHistoryModel *m = window->faultHistory().model();
        for (int r = 0; r < m->rowCount(); ++r) rows << text(r, 1) + "@" + text(r, 2);
        return rows;
    }
    QString text(int row, int column) const
    {
        const FaultHistoryModel *m = window->faultHistory().model();
        return m->index(row, column).data().toString();
    }
    QString title() const
    {
        return window->findChild<QLabel *>(QStringLiteral("标签_故障历史"))->text();
    }
    // Puts @p count entries into the table behind the window's back.
    void putIntoTable(int count, const char *code)
    {
        Database db;
        ASSERT_TRUE(db.openMdb(folder.filePath("OBD.db"), QString()));
        ASSERT_TRUE(ensureFaultHistoryTable(db));
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO \"故障历史记录\" (日期时间, "
                                                  "故障代码, 里程表, 故障含义) VALUES "
                                                  "('2025-01-01 08:00:00', ?, ?, '')"),
                                   {QString::fromLatin1(code), double(i)}));
    }
};

TEST_F(FaultHistoryViewTest, StoresEachArrivalOnceWithItsOdometer)
{
    // A code that stays for several frames is one arrival; after a frame
    // without fault it arrives again. Codes not starting with a digit and
    // "0000" are no arrival.
    const std::pair<const char *, int> sent[] = {
        {"0000", 1000}, {"1234", 1001}, {"1234", 1002}, {"1234", 1003}, {"0000", 1004},
        {"1234", 1005}, {"A123", 1006}, {"0123", 1007}, {"0123", 1008}, {"0000", 1009},
    };
    for (auto [code, distance] : sent) receive(code, distance);
    window->faultHistory().flushArrivals();

    EXPECT_EQ(listed(), QStringList({"0123@100.7", "1234@100.5", "1234@100.1"}));
    EXPECT_EQ(text(1, 3), "节气门电位计");
    EXPECT_EQ(text(0, 3), "故障码表中没有此代码");
    EXPECT_FALSE(text(0, 0).isEmpty());

    // What was stored is what a new window shows when the page is opened.
    MainWindow second(files, dialogs);
    second.findChild<QTabWidget *>(QStringLiteral("选择夹1"))->setCurrentIndex(kCommandFaultPage);
    EXPECT_EQ(second.faultHistory().model()->rowCount(), 3);
}

TEST_F(FaultHistoryViewTest, ClearsOnlyAfterYes)
{
    receive("1234", 10);
    window->faultHistory().flushArrivals();
    ASSERT_EQ(listed().size(), 1);
    auto *clear = window->findChild<QPushButton *>(QStringLiteral("按钮_清除故障历史"));
    ASSERT_NE(clear, nullptr);

    dialogs.messageAnswers = {MessageAnswer::No};
    clear->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{
                  QStringLiteral("您确定清除全部故障历史记录吗？！\r\n\r\n点击“ 否 ”  返回！"),
                  QStringLiteral("提示信息！ "), MessageButtons::YesNo, MessageIcon::Exclamation}));
    EXPECT_EQ(listed().size(), 1);

    dialogs.messageAnswers = {MessageAnswer::Yes};
    clear->click();
    EXPECT_TRUE(listed().isEmpty());
    window->faultHistory().showHistory();
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(FaultHistoryViewTest, ArrivalsNotYetWrittenAreKeptWhenTheProgramEnds)
{
    receive("1234", 10);
    EXPECT_EQ(window->faultHistory().pendingCount(), 1);
    source.reset();
    window.reset();
    MainWindow second(files, dialogs);
    second.faultHistory().showHistory();
    EXPECT_EQ(second.faultHistory().model()->rowCount(), 1);
}

TEST_F(FaultHistoryViewTest, WithoutDatabaseArrivalsWaitAndNothingIsLost)
{
    ASSERT_TRUE(QFile::rename(folder.filePath("OBD.db"), folder.filePath("OBD.away")));
    receive("1234", 10);
    window->faultHistory().flushArrivals();
    EXPECT_EQ(window->faultHistory().pendingCount(), 1);
    EXPECT_TRUE(title().contains(QStringLiteral("数据库无法打开"))) << title().toStdString();
    EXPECT_TRUE(title().contains(QStringLiteral("新的故障码暂未保存")));

    ASSERT_TRUE(QFile::rename(folder.filePath("OBD.away"), folder.filePath("OBD.db")));
    receive("0000", 11);
    receive("2345", 12);
    window->faultHistory().flushArrivals();
    EXPECT_EQ(listed(), QStringList({"2345@1.2", "1234@1"}));
    EXPECT_EQ(window->faultHistory().pendingCount(), 0);
}

// Two faults at once are shown in turn, the field changing at every frame:
// each is recorded once, not at every frame that shows it.
TEST_F(FaultHistoryViewTest, FaultsShownInTurnAreEachRecordedOnce)
{
    for (int frame = 0; frame < 200; ++frame) receive(frame % 2 ? "2345" : "1234", 1000 + frame);
    window->faultHistory().flushArrivals();
    EXPECT_EQ(listed(), QStringList({"2345@100.1", "1234@100"}));
}

// The list holds a window of the newest entries; older ones are read a page
// at a time when asked for. What arrives goes on top without the table being
// read again (an entry put in behind the window's back shows only when the
// history is shown anew).
TEST_F(FaultHistoryViewTest, ListsARecentWindowAndReadsOlderOnDemand)
{
    constexpr int kPage = FaultHistoryModel::kPage;
    putIntoTable(2 * kPage + 50, "7777");
    FaultHistoryView &history = window->faultHistory();
    FaultHistoryModel *m = history.model();
    history.showHistory();
    EXPECT_EQ(m->rowCount(), kPage);
    EXPECT_EQ(text(0, 2), QString::number(2 * kPage + 49));

    putIntoTable(1, "8888");
    receive("1234", 10);
    history.flushArrivals();
    EXPECT_EQ(m->rowCount(), kPage) << "the window keeps its width";
    EXPECT_EQ(text(0, 1), "1234");
    EXPECT_EQ(text(1, 1), "7777") << "the table was read again";

    // Scrolled to the end: the next pages, each continuing where the last
    // ended, until the oldest entry.
    ASSERT_TRUE(m->canFetchMore({}));
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 2 * kPage);
    EXPECT_EQ(text(kPage, 2), QString::number(kPage + 50)) << "an entry left out or repeated";
    m->fetchMore({});
    EXPECT_EQ(m->rowCount(), 2 * kPage + 51);
    EXPECT_EQ(text(2 * kPage + 50, 2), "0");
    EXPECT_FALSE(m->canFetchMore({}));

    history.showHistory();
    EXPECT_EQ(m->rowCount(), kPage);
    EXPECT_EQ(listed().mid(0, 2), QStringList({"1234@1", "8888@0"}));
}

// A history that cannot be read says so in its title and is never shown as
// an empty history: what the list showed stays, arrivals wait, and once the
// lock is gone they are written.
TEST_F(FaultHistoryViewTest, AHistoryThatCannotBeReadIsSaidSo)
{
    struct Case {
        const char *what;
        std::function<void()> spoil;
        const char *titleSays;
        bool writeFails;  // a damaged page may still take a new entry
    };
    const QString path = folder.filePath("OBD.db");
    std::unique_ptr<HeldDatabaseLock> lock;
    const Case cases[] = {
        {"damaged history page",
         [&] {
             putIntoTable(30, "7777");  // entries reaching into the damaged part
             damageTablePage(path, QString(), QStringLiteral("故障历史记录"));
         },
         "数据库无法打开或已损坏", false},
        {"damaged first page", [&] { damageFirstPage(path); }, "数据库无法打开或已损坏", true},
        {"locked by another program",
         [&] { lock = std::make_unique<HeldDatabaseLock>(path, QString()); },
         "数据库正被另一个程序占用", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        receive("1234", 10);
        window->faultHistory().flushArrivals();
        ASSERT_EQ(listed(), QStringList{"1234@1"});

        c.spoil();
        receive("0000", 11);
        receive("2345", 12);
        window->faultHistory().flushArrivals();
        if (c.writeFails) {
            EXPECT_TRUE(title().contains(QString::fromUtf8(c.titleSays))) << title().toStdString();
            EXPECT_TRUE(title().contains(QStringLiteral("新的故障码暂未保存")));
            EXPECT_EQ(window->faultHistory().pendingCount(), 1);
        }
        window->faultHistory().showHistory();
        EXPECT_TRUE(title().contains(QString::fromUtf8(c.titleSays))) << title().toStdString();
        EXPECT_TRUE(listed().contains("1234@1")) << "what the list showed was emptied";

        // A new window that never read the history shows no rows as if the
        // history were empty: its title says it cannot be read.
        MainWindow second(files, dialogs);
        second.faultHistory().showHistory();
        EXPECT_EQ(second.faultHistory().model()->rowCount(), 0);
        EXPECT_NE(second.findChild<QLabel *>(QStringLiteral("标签_故障历史"))->text(),
                  QStringLiteral("故障历史记录（最新的在前）："));

        if (lock) {
            lock.reset();
            window->faultHistory().flushArrivals();
            EXPECT_EQ(listed(), QStringList({"2345@1.2", "1234@1"}));
            EXPECT_EQ(title(), QStringLiteral("故障历史记录（最新的在前）："));
        }
        source.reset();
        window.reset();
    }
}

}  // namespace
