#include "acquisition/FrameDecoder.h"
#include "common/SharedState.h"
#include "faults/FaultHistoryView.h"
#include "faults/ObdDatabase.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>

namespace {

// The main window over a program folder whose OBD.db has small fault-code
// tables; frames reach it as they do in a replay.
class FaultHistoryViewTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    SharedState state;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder.filePath("src")));
        ASSERT_TRUE(
            QFile::copy(ORDAVIA_DATA_DIR "/db/schema.sql", folder.filePath("src/schema.sql")));
        const QStringList tables = faultCodeTableNames();
        writeTestFile(folder.filePath("src/" + faultCodeFileName(tables[0])),
                      "1234\t节气门电位计\n");
        writeTestFile(folder.filePath("src/" + faultCodeFileName(tables[1])), "P0300\t失火\n");
        ASSERT_TRUE(buildObdDatabase(folder.filePath("src"), folder.filePath("OBD.db"), QString()));
        state.files.programFolder = folder.path();
        window = std::make_unique<MainWindow>(state, dialogs);
    }

    // One frame with fault code @p code and distance @p tenthsKm x 0.1 km.
    void receive(const char *code, int tenthsKm)
    {
        const QByteArray distance =
            QByteArray::number(tenthsKm, 16).toUpper().rightJustified(4, '0');
        std::string frame = frames::withBytes(frames::kExample, 2, code);
        frame = frames::withBytes(frame, 17, distance.toStdString());
        state.frame.currentText = frame;
        window->liveDisplay().appendReceiveLine(frame);
        decodeFrame(state.frame, window->liveDisplay());
    }

    // The listed history, newest first, as "code@odometer".
    QStringList listed() const
    {
        QStringList rows;
        const QStandardItemModel *m = window->faultHistory().model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->item(r, 1)->text() + "@" + m->item(r, 2)->text();
        return rows;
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
    const QStandardItemModel *m = window->faultHistory().model();
    EXPECT_EQ(m->item(1, 3)->text(), "节气门电位计");
    EXPECT_EQ(m->item(0, 3)->text(), "故障码表中没有此代码");
    EXPECT_FALSE(m->item(0, 0)->text().isEmpty());

    // What was stored is what a new window shows when the page is opened.
    MainWindow second(state, dialogs);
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
    window.reset();
    MainWindow second(state, dialogs);
    second.faultHistory().showHistory();
    EXPECT_EQ(second.faultHistory().model()->rowCount(), 1);
}

TEST_F(FaultHistoryViewTest, WithoutDatabaseArrivalsWaitAndNothingIsLost)
{
    ASSERT_TRUE(QFile::rename(folder.filePath("OBD.db"), folder.filePath("OBD.away")));
    receive("1234", 10);
    window->faultHistory().flushArrivals();
    EXPECT_EQ(window->faultHistory().pendingCount(), 1);
    EXPECT_TRUE(window->findChild<QLabel *>(QStringLiteral("标签_故障历史"))
                    ->text()
                    .contains(QStringLiteral("数据库无法打开")));

    ASSERT_TRUE(QFile::rename(folder.filePath("OBD.away"), folder.filePath("OBD.db")));
    receive("0000", 11);
    receive("2345", 12);
    window->faultHistory().flushArrivals();
    EXPECT_EQ(listed(), QStringList({"2345@1.2", "1234@1"}));
    EXPECT_EQ(window->faultHistory().pendingCount(), 0);
}

}  // namespace
