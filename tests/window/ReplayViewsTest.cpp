// What a replay shows: fields, curves and annotations at one frame; the
// recording's own clock and date on the time axis and in the fault history;
// the curves fed in either view; the trip summary agreeing with the trip
// report; the report shown only for a replay that ends or that the user
// stops, and a replay paused by a cancelled save resumable.
#include "acquisition/SerialReception.h"
#include "common/ProgramFiles.h"
#include "components/plot/ChartAnnotations.h"
#include "components/plot/PlotChart.h"
#include "faults/FaultHistoryModel.h"
#include "faults/FaultHistoryView.h"
#include "faults/ObdDatabase.h"
#include "frame/DataFileReader.h"
#include "frame/TripReport.h"
#include "recording/HistoryReplay.h"
#include "recording/ReplayTimeline.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/TripReportWindow.h"
#include "support/Frames.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <qcustomplot.h>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kInterval = 280.0 / 1200;  // seconds per frame at 1200 baud
constexpr int kFirstDistance = 10000;       // x 0.1 km

std::string hex(int value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0').toStdString();
}

// Frame k of a drive: distance 1000.0 km + k x 0.1 km, fuel 50 L + k x 0.01 L,
// the clock 13:50 plus the minutes gone by, fault 1234 in frames 5 to 7.
std::string driveFrame(int k)
{
    std::string f = frames::withBytes(frames::kExample, 17, hex(kFirstDistance + k, 4));
    f = frames::withBytes(f, 19, hex(5000 + k, 4));
    const int minutes = 13 * 60 + 50 + static_cast<int>(k * kInterval / 60);
    f = frames::withBytes(f, 23, hex(minutes / 60 % 24, 2) + hex(minutes % 60, 2));
    return frames::withBytes(f, 2, k >= 5 && k < 8 ? "1234" : "0000");
}

QByteArray driveFile(int frames)
{
    QByteArray file;
    for (int k = 0; k < frames; ++k) file += frames::dataFileLine(driveFrame(k));
    return file;
}

class ReplayViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->show();
        window->showStandardView();
        c = &window->controls();
    }

    void startReplay(const QString &path, const char *speed)
    {
        c->组合框_回放速度->setCurrentText(QString::fromUtf8(speed));
        dialogs.fileAnswers.push_back(path);
        QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
        ASSERT_TRUE(window->replay().isRunning());
    }
    bool waitForEnd()
    {
        return QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 30000);
    }
    qsizetype lines() const { return window->liveDisplay().receiveText().lineCount(); }
    QCPGraph *speedCurve() const { return window->controls().iPlotX1->channel(0); }
    int reports() const
    {
        return static_cast<int>(window->findChildren<TripReportWindow *>().size());
    }

    // The frame the distance field shows, and the frame at the newest point
    // the chart drew (its time axis ends there while it follows).
    int fieldFrame() const
    {
        return static_cast<int>(std::lround(c->编辑框_里程->text().toDouble() * 10)) -
               kFirstDistance;
    }
    int drawnFrame() const
    {
        const double start = PlotChart::pointTime(speedCurve(), 0);
        return static_cast<int>(
            std::lround((c->iPlotX1->timeAxis()->range().upper - start) / kInterval));
    }
    // Every annotation stands at its frame's time and names that frame's
    // distance; in time order they never go back.
    void expectAnnotationsAtTheirFrames() const
    {
        const ChartAnnotations &notes = c->iPlotX1->annotations();
        const double start = PlotChart::pointTime(speedCurve(), 0);
        ASSERT_GT(notes.count(), 0);
        double lastX = -1;
        for (int id = 0; id < notes.count(); ++id) {
            const int frame = static_cast<int>(std::lround((notes.x(id) - start) / kInterval));
            const QString distance = QString::number((kFirstDistance + frame) / 10.0, 'f', 1);
            EXPECT_TRUE(notes.text(id).endsWith(QString(distance).remove(QStringLiteral(".0")) +
                                                QStringLiteral("km")))
                << notes.text(id).toStdString() << " at frame " << frame;
            EXPECT_GT(notes.x(id), lastX);
            lastX = notes.x(id);
        }
    }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    const MainWindowControls *c = nullptr;
};

// Whenever the window has been refreshed (its display tick ran), the fields
// and the curves show the same frame: at x16 while it runs, paused, and at
// the end.
TEST_F(ReplayViews, FieldsCurvesAndAnnotationsShowTheSameFrame)
{
    const QString path = writeTestFile(dir.filePath(QStringLiteral("drive.DAT")), driveFile(600));
    // Replayed once before: its labels go with the reset, none of them
    // stands among the new replay's.
    startReplay(path, "最快");
    ASSERT_TRUE(waitForEnd());
    dialogs.messageAnswers = {MessageAnswer::Ok};  // give up the shown data
    startReplay(path, "×16");
    for (int sample = 0; sample < 15; ++sample) {
        QTest::qWait(37);  // between two slices, at any moment of the tick
        if (!window->replay().isRunning() || c->编辑框_里程->text().isEmpty()) continue;
        EXPECT_EQ(drawnFrame(), fieldFrame()) << "running, sample " << sample;
    }
    ASSERT_TRUE(window->replay().isRunning());

    QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);
    QTest::qWait(120);
    EXPECT_EQ(drawnFrame(), fieldFrame()) << "paused";
    EXPECT_EQ(fieldFrame(), lines() - 1) << "paused";
    expectAnnotationsAtTheirFrames();

    c->组合框_回放速度->setCurrentText(QStringLiteral("最快"));
    QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    QTest::qWait(60);
    EXPECT_EQ(fieldFrame(), 599) << "at the end";
    EXPECT_EQ(drawnFrame(), 599) << "at the end";
    EXPECT_EQ(PlotChart::pointCount(speedCurve()), 600);
    expectAnnotationsAtTheirFrames();
}

// The time axis starts at the trip computer's clock of the first frame, on
// the day the file's name (else the file's date) gives; the faults of the
// replay are dated on that timeline; the printed page names the recording.
TEST_F(ReplayViews, TimeAxisFaultHistoryAndPrintedPageFollowTheRecording)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("src"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/db/schema.sql"),
                            dir.filePath(QStringLiteral("src/schema.sql"))));
    for (const QString &table : faultCodeTableNames())
        writeTestFile(dir.filePath(QStringLiteral("src/") + faultCodeFileName(table)), "");
    ASSERT_TRUE(buildObdDatabase(dir.filePath(QStringLiteral("src")),
                                 dir.filePath(QStringLiteral("OBD.db")), QString()));

    struct Case {
        const char *name;
        QDateTime fileTime;  // the file's modification time
        QDateTime start;     // frame 0 on the time axis
    };
    const QDateTime unrelated(QDate(2011, 5, 2), QTime(9, 0));
    const Case cases[] = {
        {"行车数据2009年3月7日14时5分9秒.DAT", unrelated, {QDate(2009, 3, 7), QTime(13, 50)}},
        // Saved after midnight: the drive began the day before.
        {"行车数据2009年3月8日0时1分0秒.DAT", unrelated, {QDate(2009, 3, 7), QTime(13, 50)}},
        {"trip.DAT", {QDate(2010, 12, 24), QTime(14, 0)}, {QDate(2010, 12, 24), QTime(13, 50)}},
    };
    for (const Case &rc : cases) {
        SCOPED_TRACE(rc.name);
        window->liveDisplay().resetCurvesAndFields();
        dialogs.messageAnswers = {MessageAnswer::Ok};
        const QString path = writeTestFile(dir.filePath(QString::fromUtf8(rc.name)), driveFile(20));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(rc.fileTime, QFileDevice::FileModificationTime));
        file.close();
        startReplay(path, "最快");
        ASSERT_TRUE(waitForEnd());

        const double start = PlotChart::pointTime(speedCurve(), 0);
        EXPECT_EQ(start, rc.start.toMSecsSinceEpoch() / 1000.0);
        EXPECT_NEAR(PlotChart::pointTime(speedCurve(), 19) - start, 19 * kInterval, 1e-6);
        const QString recording = QString::fromUtf8(rc.name).chopped(4);
        EXPECT_TRUE(c->iPlotX1->printHeading().value(1).startsWith(
            QStringLiteral("记录：%1    日期：%2").arg(recording, rc.start.toString("yyyy-MM-dd"))))
            << c->iPlotX1->printHeading().value(1).toStdString();

        // Fault 1234 arrives with frame 5.
        window->faultHistory().flushArrivals();
        const QAbstractItemModel *history = window->faultHistory().model();
        ASSERT_GE(history->rowCount(), 1);
        EXPECT_EQ(history->index(0, 1).data().toString(), QStringLiteral("1234"));
        EXPECT_EQ(history->index(0, 0).data().toString(),
                  faultHistoryTimeText(QDateTime::fromMSecsSinceEpoch(
                      std::llround((start + 5 * kInterval) * 1000))));
    }
}

// The curves get every reading while the instrument view is shown, and the
// trip summary agrees with the trip report to the last frame.
TEST_F(ReplayViews, InstrumentViewKeepsTheCurvesAndTheSummaryAgreesWithTheReport)
{
    const QByteArray content = driveFile(400);
    const QString path = writeTestFile(dir.filePath(QStringLiteral("drive.DAT")), content);
    startReplay(path, "×16");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > 20; }, 5000));
    window->showInstrumentView();
    const qsizetype before = lines();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > before + 30; }, 5000));
    c->组合框_回放速度->setCurrentText(QStringLiteral("最快"));
    ASSERT_TRUE(waitForEnd());
    window->showStandardView();

    EXPECT_EQ(PlotChart::pointCount(speedCurve()), 400);
    for (int k = 1; k < 400; ++k)  // no gap: every frame at its place
        ASSERT_NEAR(
            PlotChart::pointTime(speedCurve(), k) - PlotChart::pointTime(speedCurve(), k - 1),
            kInterval, 1e-6)
            << k;

    TripReportBuilder builder;
    for (int k = 0; k < 400; ++k) builder.addLine(driveFrame(k));
    const TripReport report = builder.report(kInterval);
    EXPECT_NEAR(report.distance, 39.9, 1e-9);
    const QString distance = QString::number(report.distance);
    const QString fuel = QString::number(report.fuel.value_or(-1));
    EXPECT_EQ(c->标签_本次行驶里程->text(), QStringLiteral("里程：  ") + distance + " km");
    EXPECT_EQ(c->标签_本次行驶油量->text(), QStringLiteral("油量：  ") + fuel + " L");
    auto *shown = window->findChild<TripReportWindow *>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->report(), report);
}

// Only a replay that ends or that the user stops shows its trip report; a
// command that ends it goes on without one. A cancelled save leaves the
// replay paused, and "继续" takes it on to its end.
TEST_F(ReplayViews, TripReportOnlyForAnEndOrAStopAndACancelledSaveCanResume)
{
    const QString path = writeTestFile(dir.filePath(QStringLiteral("drive.DAT")), driveFile(3000));
    PseudoTerminal pty;
    c->编辑框_串口号->setText(pty.slavePath());
    struct Case {
        const char *name;
        std::function<void()> command;
        int reports;
    };
    const Case cases[] = {
        {"the user stops", [&] { QTest::mouseClick(c->按钮_停止读取, Qt::LeftButton); }, 1},
        {"a new replay",
         [&] {
             dialogs.messageAnswers = {MessageAnswer::Ok};
             dialogs.fileAnswers.push_back(path);
             window->menus().打开->trigger();
             // The new one, stopped by the user once it shows lines.
             ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > 5; }, 5000));
             QTest::mouseClick(c->按钮_停止读取, Qt::LeftButton);
         },
         1},
        // The serial page's button is disabled during a replay; the
        // instrument panel's is not.
        {"reception starts",
         [&] {
             dialogs.messageAnswers = {MessageAnswer::Ok};
             window->reception().toggleReception();
             EXPECT_TRUE(window->reception().isReceiving());
             window->reception().toggleReception();
         },
         0},
        {"a list load",
         [&] {
             dialogs.fileAnswers.push_back(path);
             window->menus().载入数据->trigger();
             window->dataFileReader().stop();
         },
         0},
        {"a save",
         [&] {
             dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("saved.DAT")));
             window->menus().保存->trigger();
         },
         0},
    };
    for (const Case &rc : cases) {
        SCOPED_TRACE(rc.name);
        for (TripReportWindow *w : window->findChildren<TripReportWindow *>()) delete w;
        window->liveDisplay().resetCurvesAndFields();
        startReplay(path, "×16");
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > 5; }, 5000));
        rc.command();
        EXPECT_FALSE(window->replay().isRunning());
        EXPECT_EQ(reports(), rc.reports);
    }

    // A cancelled save: paused where it was, then on to the end.
    for (TripReportWindow *w : window->findChildren<TripReportWindow *>()) delete w;
    dialogs.messageAnswers = {MessageAnswer::Ok};
    startReplay(path, "×16");
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > 5; }, 5000));
    window->menus().保存->trigger();  // no file answer: the dialog is cancelled
    ASSERT_TRUE(window->replay().isRunning());
    EXPECT_TRUE(window->replay().isPaused());
    EXPECT_TRUE(c->按钮_暂停回放->isChecked());
    EXPECT_EQ(c->按钮_暂停回放->text(), QStringLiteral("继续"));
    EXPECT_EQ(window->statusBar1()->part(3), QStringLiteral("回放已暂停，点“继续”接着回放"));
    EXPECT_EQ(reports(), 0);
    const qsizetype held = lines();
    c->组合框_回放速度->setCurrentText(QStringLiteral("最快"));
    QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    EXPECT_GT(lines(), held);
    EXPECT_EQ(lines(), 3000);
    EXPECT_EQ(reports(), 1);
}

}  // namespace
