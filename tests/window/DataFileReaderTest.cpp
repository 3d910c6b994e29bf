// The replay and the statistics list read data files through one reader: a
// command that reads, saves or receives never runs under a reading it did not
// start, and never while its own question or file dialog is open.
#include "common/ProgramFiles.h"
#include "components/plot/PlotChart.h"
#include "frame/DataFileReader.h"
#include "recording/HistoryReplay.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "statistics/TripReportWindow.h"
#include "support/FeedSource.h"
#include "support/Frames.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using frames::dataFileLine;
using frames::kExample;
using frames::withBytes;

constexpr int kLongFile = 300000;

class DataFileReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(shippedSettingsPath(), dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        longFile = writeTestFile(dir.filePath(QStringLiteral("long.DAT")),
                                 dataFileLine(kExample).repeated(kLongFile));
        shortContent = dataFileLine(withBytes(kExample, 23, "091E")).repeated(5);
        shortFile = writeTestFile(dir.filePath(QStringLiteral("short.DAT")), shortContent);
        openWindow();
    }
    void openWindow()
    {
        window.reset();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
        c = &window->controls();
    }
    bool reading() const
    {
        return window->replay().isRunning() || window->statisticsLoader().isRunning();
    }
    void waitUntilIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reading(); }, 30000));
    }
    // Feeds one frame as received bytes: through the serial line @p pty when
    // reception runs on it, else as a source of its own.
    void receive(PseudoTerminal *pty = nullptr)
    {
        const auto bytes = frames::bytesOf(kExample);
        if (!pty) {
            FeedSource(window->session()).bytes(bytes);
            return;
        }
        const qsizetype before = window->liveDisplay().receiveText().lineCount();
        ASSERT_TRUE(pty->write(bytes.data(), bytes.size()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->liveDisplay().receiveText().lineCount() > before; }, 5000));
    }
    // Starts a replay of the long file and lets a few slices run.
    void startLongReplay()
    {
        if (!window->liveDisplay().receiveText().isEmpty())
            dialogs.messageAnswers.push_back(MessageAnswer::Ok);
        dialogs.fileAnswers.push_back(longFile);
        QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
        ASSERT_TRUE(window->replay().isRunning());
        QTest::qWait(30);
    }
    void startLongListLoad()
    {
        dialogs.fileAnswers.push_back(longFile);
        window->menus().载入数据->trigger();
        ASSERT_TRUE(window->statisticsLoader().isRunning());
        QTest::qWait(30);
    }
    QAbstractItemModel &list() const { return *c->超级列表框_列表统计->model(); }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    const MainWindowControls *c = nullptr;
    QString longFile;
    QString shortFile;
    QByteArray shortContent;
};

TEST_F(DataFileReaders, ReplayStartedWhileTheListLoadsReadsOnlyItsOwnFile)
{
    startLongListLoad();
    dialogs.fileAnswers.push_back(shortFile);
    QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
    waitUntilIdle();

    EXPECT_EQ(window->liveDisplay().receiveText().lineCount(), 5);
    EXPECT_TRUE(window->liveDisplay().receiveText().bytes() == shortContent);
    // The list keeps the rows it read before the replay took the reader.
    const int rows = list().rowCount();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, kLongFile);
    EXPECT_EQ(window->statisticsLoader().linesRead(), rows);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DataFileReaders, OpenDuringAReplayReplaysOnlyTheNewFile)
{
    startLongReplay();
    // The question and the file dialog run the event loop, as modal boxes do.
    dialogs.whileShown = [] { QTest::qWait(50); };
    dialogs.messageAnswers.push_back(MessageAnswer::Ok);
    dialogs.fileAnswers.push_back(shortFile);
    window->menus().打开->trigger();
    waitUntilIdle();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("载入历史数据"));
    EXPECT_EQ(window->liveDisplay().receiveText().lineCount(), 5);
    EXPECT_TRUE(window->liveDisplay().receiveText().bytes() == shortContent);
    EXPECT_EQ(window->liveDisplay().fields().text(Field::Clock), QStringLiteral("9：30"));
}

TEST_F(DataFileReaders, CommandsAskOnlyOnceNoReadingRuns)
{
    struct Case {
        const char *name;
        bool replayRunning;  // else a list load runs
        std::function<void(MainWindow &)> command;
        // A save holds a replay paused rather than ending it, so that a
        // cancelled save can go on with it: no line is read meanwhile.
        bool heldPaused = false;
    };
    const std::function<void(MainWindow &)> open = [](MainWindow &w) { w.menus().打开->trigger(); };
    const std::function<void(MainWindow &)> loadList = [](MainWindow &w) {
        w.menus().载入数据->trigger();
    };
    const std::function<void(MainWindow &)> save = [](MainWindow &w) { w.menus().保存->trigger(); };
    const std::function<void(MainWindow &)> startReception = [](MainWindow &w) {
        w.controls().超级按钮_仪表启动->click();
    };
    const Case cases[] = {
        {"replay, then open", true, open},
        {"list, then open", false, open},
        {"replay, then list", true, loadList},
        {"list, then list", false, loadList},
        {"replay, then save", true, save, true},
        {"list, then save", false, save},
        {"replay, then reception", true, startReception},
        {"list, then reception", false, startReception},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        openWindow();
        dialogs = ScriptedDialogService();
        receive();  // something to save or to give up
        if (k.replayRunning)
            startLongReplay();
        else
            startLongListLoad();

        const bool held = k.heldPaused;
        std::vector<bool> readingWhenAsked;
        dialogs.whileShown = [&] {
            const qsizetype lines = window->liveDisplay().receiveText().lineCount();
            QTest::qWait(20);
            readingWhenAsked.push_back(
                held ? window->liveDisplay().receiveText().lineCount() != lines : reading());
        };
        k.command(*window);  // every question and dialog is cancelled
        dialogs.whileShown = nullptr;

        ASSERT_FALSE(readingWhenAsked.empty());
        for (bool r : readingWhenAsked) EXPECT_FALSE(r);
        if (held) {
            EXPECT_TRUE(window->replay().isPaused());
            EXPECT_FALSE(window->dataFileReader().sliceScheduled());
            window->replay().stopReplay();
        }
        EXPECT_FALSE(reading());
        // The end steps of the stopped reading ran.
        EXPECT_TRUE(c->按钮_停止读取->isHidden());
        EXPECT_FALSE(c->按钮_读取数据->isHidden());
        EXPECT_FALSE(c->时钟_标注->isActive());
    }
}

TEST_F(DataFileReaders, ReplayIsRefusedWhileReceiving)
{
    PseudoTerminal pty;
    c->编辑框_串口号->setText(pty.slavePath());
    QTest::mouseClick(c->按钮_串口, Qt::LeftButton);
    auto *port = window->findChild<QSerialPort *>(QStringLiteral("串口_接收"));
    ASSERT_TRUE(port->isOpen());
    receive(&pty);

    window->menus().打开->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("载入历史数据"));
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::Ok);
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_FALSE(reading());
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(window->liveDisplay().receiveText().lineCount(), 1);
}

// A list load that a replay's start stops (its file dialog then cancelled):
// the status bar, the list and the list's trip report say that the rows are
// not the whole file, and how many were read.
TEST_F(DataFileReaders, AListLoadStoppedByAReplaySaysSoEverywhere)
{
    startLongListLoad();
    QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);  // no file chosen
    EXPECT_FALSE(reading());
    const int rows = list().rowCount();
    ASSERT_GT(rows, 0);
    ASSERT_LT(rows, kLongFile);
    const QString note =
        QStringLiteral("读取已停止：只读入了 %1 行（文件共约 %2 行）").arg(rows).arg(kLongFile);
    EXPECT_EQ(window->statusBar1()->part(StatusBar::Activity), note);
    EXPECT_EQ(list().headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号（未读完）"));

    window->menus().行程报告->trigger();
    auto *report = window->findChild<TripReportWindow *>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->report().frames, rows);
    EXPECT_EQ(report->report().incompleteNote, note);
}

// A replay the user stopped: its trip report says how far it got, in the
// words of the status bar; a replay read through has no such note.
TEST_F(DataFileReaders, AStoppedReplaysReportSaysSo)
{
    startLongReplay();
    QTest::mouseClick(c->按钮_停止读取, Qt::LeftButton);
    ASSERT_FALSE(reading());
    const int lines = static_cast<int>(window->liveDisplay().receiveText().lineCount());
    ASSERT_GT(lines, 0);
    ASSERT_LT(lines, kLongFile);
    const QString note =
        QStringLiteral("读取已停止：只读入了 %1 行（文件共约 %2 行）").arg(lines).arg(kLongFile);
    auto *report = window->findChild<TripReportWindow *>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->report().frames, lines);
    EXPECT_EQ(report->report().incompleteNote, note);

    delete report;
    dialogs.messageAnswers.push_back(MessageAnswer::Ok);  // give up the shown data
    dialogs.fileAnswers.push_back(shortFile);
    QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
    waitUntilIdle();
    report = window->findChild<TripReportWindow *>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->report().frames, 5);
    EXPECT_TRUE(report->report().incompleteNote.isEmpty());
}

// A replayed recording whose last line was cut off: the line stays in the
// receive text (the raw record), but the curves, the fields and the trip
// report take only the whole frames, and the report counts the line skipped.
TEST_F(DataFileReaders, AReplayLeavesACutLastLineOut)
{
    const std::string last = withBytes(kExample, 17, "04D3");
    const QString cut = writeTestFile(
        dir.filePath(QStringLiteral("cut.DAT")),
        dataFileLine(kExample).repeated(4) + dataFileLine(last) + QByteArray(last.data(), 30));
    dialogs.fileAnswers.push_back(cut);
    QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
    waitUntilIdle();
    EXPECT_EQ(window->liveDisplay().receiveText().lineCount(), 6);
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), 5);
    window->liveDisplay().flush();
    EXPECT_EQ(c->编辑框_里程->text(), QStringLiteral("123.5"));
    const TripReport report = window->replay().tripReport().report(frameSecondsAtBaud(1200));
    EXPECT_EQ(report.frames, 5);
    EXPECT_EQ(report.linesSkipped, 1);
    EXPECT_DOUBLE_EQ(report.distance, (0x4D3 - 0x4D2) * 0.1);
    EXPECT_EQ(window->session().check().notWhole(), 1);
}

// Records what the reader shows.
struct ProgressLog : ReadingProgress {
    QStringList steps;
    void readingStarted(int lines) override { steps << QStringLiteral("started %1").arg(lines); }
    void linesRead(int) override {}
    void readingEnded(const ReadingOutcome &outcome) override
    {
        steps << QStringLiteral("ended: ") + readingEndText(outcome);
    }
};

TEST_F(DataFileReaders, OneReadingAtATimeAndStopEndsItAtOnce)
{
    ProgressLog progress;
    DataFileReader reader(progress, dialogs);
    int firstLines = 0, secondLines = 0, firstEnds = 0;
    DataFileReader::Handlers first;
    // Each line costs a little, so the reading is surely still running after
    // the first slices however fast the machine reads the file.
    first.line = [&](std::string_view) {
        ++firstLines;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    first.finished = [&] { ++firstEnds; };
    ASSERT_EQ(reader.start(longFile, first), DataFileReader::Start::Started);
    EXPECT_EQ(reader.fileLength(), qint64(kLongFile) * 58);

    DataFileReader::Handlers second;
    second.line = [&](std::string_view) { ++secondLines; };
    EXPECT_EQ(reader.start(shortFile, second), DataFileReader::Start::Busy);
    QTest::qWait(20);
    EXPECT_TRUE(reader.isRunning());
    EXPECT_GT(firstLines, 0);

    reader.stop();
    EXPECT_FALSE(reader.isRunning());
    EXPECT_EQ(firstEnds, 1);
    const int linesAtStop = firstLines;
    QTest::qWait(20);
    EXPECT_EQ(firstLines, linesAtStop);
    EXPECT_EQ(secondLines, 0);
    // A stopped reading says how far it got, never that it is complete.
    EXPECT_EQ(reader.lastOutcome().end, ReadingEnd::Stopped);
    EXPECT_EQ(reader.lastOutcome().linesRead, linesAtStop);
    EXPECT_EQ(progress.steps,
              (QStringList{QStringLiteral("started %1").arg(kLongFile),
                           QStringLiteral("ended: 读取已停止：只读入了 %1 行（文件共约 %2 行）")
                               .arg(linesAtStop)
                               .arg(kLongFile)}));

    EXPECT_EQ(reader.start(dir.filePath(QStringLiteral("none.DAT")), second),
              DataFileReader::Start::CannotOpen);
    EXPECT_FALSE(reader.isRunning());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DataFileReaders, AHandlerMayStopTheReadingAndStartTheNext)
{
    ProgressLog progress;
    DataFileReader reader(progress, dialogs);
    int longLines = 0, shortLines = 0;
    DataFileReader::Handlers next;
    next.line = [&](std::string_view) { ++shortLines; };
    DataFileReader::Handlers first;
    first.line = [&](std::string_view) {
        if (++longLines == 3) reader.stop();
    };
    first.finished = [&] {
        EXPECT_EQ(reader.start(shortFile, next), DataFileReader::Start::Started);
    };
    ASSERT_EQ(reader.start(longFile, first), DataFileReader::Start::Started);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.isRunning(); }, 5000));
    EXPECT_EQ(longLines, 3);
    EXPECT_EQ(shortLines, 5);
}

}  // namespace
