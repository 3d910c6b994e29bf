#include "common/ProgramFiles.h"
#include "components/plot/ChartAnnotations.h"
#include "components/plot/CurveFile.h"
#include "components/plot/PlotChart.h"
#include "frame/DataFileReader.h"
#include "recording/HistoryReplay.h"
#include "recording/RecordingNames.h"
#include "recording/RecordingSave.h"
#include "recording/ReplayTimeline.h"
#include "support/FeedSource.h"
#include "support/Frames.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "support/WriteFaults.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using frames::kExample;
using frames::withBytes;

const MessageBoxRequest kNothingToSave{
    QStringLiteral("对不起，没有接收到行车电脑数据！\r\n无法完成保存！"),
    QStringLiteral("友情提示"), MessageButtons::Ok, MessageIcon::Critical};
const MessageBoxRequest kInvalidFile{QStringLiteral("文件选择错误，请检查！"),
                                     QStringLiteral("无效文件"), MessageButtons::Ok,
                                     MessageIcon::Critical};

class Recording : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
        c = &window->controls();
    }
    // Feeds one frame as received bytes: through the serial line @p pty when
    // reception runs on it, else as a source of its own.
    void receive(const std::string &frameText, PseudoTerminal *pty = nullptr)
    {
        const auto bytes = frames::bytesOf(frameText);
        if (!pty) {
            FeedSource(window->session()).bytes(bytes);
            return;
        }
        const qsizetype before = window->liveDisplay().receiveText().lineCount();
        ASSERT_TRUE(pty->write(bytes.data(), bytes.size()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->liveDisplay().receiveText().lineCount() > before; }, 5000));
    }
    QByteArray receiveText() const { return window->liveDisplay().receiveText().bytes(); }
    QStringList curveFiles() const
    {
        return QDir(dir.filePath(QStringLiteral("Curve"))).entryList(QDir::Files, QDir::Name);
    }
    QString writeFile(const char *name, const QByteArray &content)
    {
        return writeTestFile(dir.filePath(QString::fromUtf8(name)), content);
    }
    void replay(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 20000));
    }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    const MainWindowControls *c = nullptr;
};

TEST_F(Recording, NothingToSaveFromButtonOrMenuLeavesReceptionRunning)
{
    PseudoTerminal pty;
    c->编辑框_串口号->setText(pty.slavePath());
    QTest::mouseClick(c->按钮_串口, Qt::LeftButton);
    auto *port = window->findChild<QSerialPort *>(QStringLiteral("串口_接收"));
    ASSERT_TRUE(port->isOpen());
    c->按钮_保存数据->setEnabled(true);
    QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
    window->menus().保存->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], kNothingToSave);
    EXPECT_EQ(dialogs.messages[1], kNothingToSave);
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_TRUE(port->isOpen());
}

TEST_F(Recording, CancelledDialogStopsReceptionAndKeepsTheData)
{
    PseudoTerminal pty;
    c->编辑框_串口号->setText(pty.slavePath());
    QTest::mouseClick(c->按钮_串口, Qt::LeftButton);
    receive(std::string(kExample), &pty);
    window->menus().保存->trigger();
    auto *port = window->findChild<QSerialPort *>(QStringLiteral("串口_接收"));
    EXPECT_FALSE(port->isOpen());
    // The window no longer claims a reception: captions, status and timer
    // show it stopped, and one click starts it again.
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(c->超级按钮_仪表启动->text(), QStringLiteral("启动"));
    EXPECT_EQ(window->statusBar1()->part(1), QStringLiteral("  关  闭"));
    EXPECT_EQ(window->statusBar1()->part(3), QStringLiteral("停止接收"));
    EXPECT_FALSE(c->时钟_标注->isActive());
    EXPECT_TRUE(c->按钮_读取数据->isEnabled());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const FileDialogRequest &d = dialogs.fileDialogs[0];
    EXPECT_EQ(d.mode, FileDialogMode::Save);
    EXPECT_EQ(d.title, QStringLiteral("请输入欲保存到的数据文件名："));
    EXPECT_EQ(d.filter, QStringLiteral("数据文件(*.dat)|*.DAT|"));
    EXPECT_EQ(d.folder, dir.filePath(QStringLiteral("DATA")));
    EXPECT_TRUE(d.fileName.startsWith(QStringLiteral("行车数据"))) << d.fileName.toStdString();
    EXPECT_EQ(d.defaultSuffix, QStringLiteral("DAT"));
    EXPECT_EQ(receiveText().size(), 58);
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), 1);
}

TEST_F(Recording, SaveWritesTheDataFileAndFourCurvesThenResets)
{
    for (int i = 0; i < 3; ++i) receive(std::string(kExample));
    const QString path = writeFile("old.DAT", QByteArray(1000, 'x'));  // replaced whole
    dialogs.fileAnswers.push_back(path);
    QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray line = QByteArray(kExample.data(), 56) + "\r\n";
    EXPECT_EQ(saved.readAll(), line + line + line);  // 174 bytes

    const QStringList curves = curveFiles();
    ASSERT_EQ(curves.size(), 4);
    QSet<QString> stems;
    for (int ch = 1; ch <= 4; ++ch) {
        const QString suffix = curveFileSuffix(ch);
        const auto match = std::find_if(curves.begin(), curves.end(),
                                        [&](const QString &f) { return f.endsWith(suffix); });
        ASSERT_NE(match, curves.end()) << suffix.toStdString();
        stems.insert(match->chopped(suffix.size()));
    }
    EXPECT_LE(stems.size(), 2);  // one stem, unless a second passed while saving
    EXPECT_FALSE(c->按钮_保存数据->isEnabled());
    // The status bar says where the recording went, the full path as its tip.
    EXPECT_EQ(window->statusBar1()->part(3),
              QStringLiteral("已保存到：") + QDir::toNativeSeparators(path));
    EXPECT_EQ(window->statusBar1()->partToolTip(3), QDir::toNativeSeparators(path));
    EXPECT_TRUE(receiveText().isEmpty());
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), 0);

    window->menus().保存->trigger();  // the reset left nothing to save
    EXPECT_EQ(dialogs.messages.back(), kNothingToSave);
}

TEST_F(Recording, DataFileThatCannotBeWrittenResetsNothing)
{
    receive(std::string(kExample));
    dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("no/such/folder/x.DAT")));
    QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{QStringLiteral("保存文件失败！"), QStringLiteral("错误"),
                                 MessageButtons::Ok, MessageIcon::Critical}));
    EXPECT_EQ(receiveText().size(), 58);
    EXPECT_TRUE(curveFiles().isEmpty());
    EXPECT_TRUE(c->按钮_保存数据->isEnabled());
}

// A disk that fills up at the first, a middle or the last byte of a short
// recording (it fits in the write buffer, so the failure only shows when the
// buffer goes to disk), or a rename that fails at the end: the earlier file
// of that name stays, the failure is told and nothing is reset.
TEST_F(Recording, SaveOnAFullDiskKeepsTheEarlierFileAndResetsNothing)
{
    for (int i = 0; i < 282; ++i) receive(std::string(kExample));
    const QByteArray text = receiveText();
    ASSERT_EQ(text.size(), 282 * 58);
    const QString path = writeFile("x.DAT", "earlier recording\r\n");
    for (const WriteFault &fault : writeFaults(text.size())) {
        SCOPED_TRACE(fault.what);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(path);
        {
            InjectedWriteFault injected(fault);
            QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0],
                  (MessageBoxRequest{QStringLiteral("保存文件失败！"), QStringLiteral("错误"),
                                     MessageButtons::Ok, MessageIcon::Critical}));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("earlier recording\r\n"));
        EXPECT_EQ(receiveText(), text);
        EXPECT_TRUE(curveFiles().isEmpty());
        EXPECT_TRUE(c->按钮_保存数据->isEnabled());
        EXPECT_EQ(
            QDir(dir.path()).entryList({QStringLiteral("x.DAT*")}, QDir::Files | QDir::Hidden),
            QStringList{"x.DAT"});
    }
}

// The data file is saved but curve files cannot be written (the disk fills
// up under the long curves, or the curve folder cannot be made): the user is
// told so, with the files written and those not; the chart and the received
// lines stay, so the save can be made again once there is room.
TEST_F(Recording, CurveFilesThatCannotBeWrittenAreReported)
{
    struct Case {
        const char *what;
        int longChannels;  // channels 1 to n get a long curve
        bool folderIsAFile;
        QList<int> written;
    };
    const Case cases[] = {
        {"disk full under the two long curves", 2, false, {3, 4}},
        {"disk full under every curve", 4, false, {}},
        {"the curve folder cannot be made", 0, true, {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        dialogs.messages.clear();
        QDir(dir.filePath(QStringLiteral("Curve"))).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("Curve")));
        window->liveDisplay().resetCurvesAndFields();
        for (int i = 0; i < 3; ++i) receive(std::string(kExample));
        for (int ch = 0; ch < row.longChannels; ++ch)
            for (int i = 0; i < 2000; ++i)
                PlotChart::appendValue(window->controls().iPlotX1->channel(ch), 1000 + i);
        if (row.folderIsAFile) writeFile("Curve", "not a folder");
        const QString path = dir.filePath(QStringLiteral("rec.DAT"));
        dialogs.fileAnswers.push_back(path);
        {
            std::optional<WriteLimit> full;
            if (!row.folderIsAFile) full.emplace(1024);  // room for the data file only
            QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
        }
        EXPECT_EQ(QFileInfo(path).size(), 3 * 58) << "the data file was saved";
        const QStringList files = row.folderIsAFile ? QStringList() : curveFiles();
        ASSERT_EQ(files.size(), row.written.size());
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const MessageBoxRequest &m = dialogs.messages[0];
        EXPECT_EQ(m.title, QStringLiteral("错误"));
        EXPECT_EQ(m.buttons, MessageButtons::Ok);
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("曲线文件没有全部保存！")))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(path)));
        const qsizetype notWritten = m.text.indexOf(QStringLiteral("未能保存的曲线文件："));
        ASSERT_GT(notWritten, 0);
        for (int ch = 1; ch <= 4; ++ch) {
            const QString suffix = curveFileSuffix(ch);
            const qsizetype at = m.text.indexOf(suffix);
            ASSERT_GT(at, 0) << suffix.toStdString();
            EXPECT_EQ(at > notWritten, !row.written.contains(ch)) << suffix.toStdString();
        }
        for (const QString &file : files) EXPECT_TRUE(m.text.contains(file)) << file.toStdString();
        EXPECT_EQ(receiveText().size(), 3 * 58) << "nothing was reset";
        EXPECT_TRUE(c->按钮_保存数据->isEnabled());
        QFile::remove(path);
    }
}

struct ReplayCase {
    const char *name;
    QByteArray content;
    int linesKept;
    bool invalidMessage;
};

TEST_F(Recording, ReplaysDataFilesLineByLine)
{
    const QByteArray good = QByteArray(kExample.data(), 56) + "\r\n";
    const QByteArray other = QByteArray(withBytes(kExample, 17, "0514").c_str()) + "\r\n";
    const ReplayCase cases[] = {
        {"valid", good + other + good, 3, false},
        {"first line invalid", "Hello world, not a frame\r\n" + good, 0, true},
        {"third line invalid", good + good + "XXXX" + good.mid(4) + good, 2, true},
        {"lower-case fffe", good.toLower(), 0, true},
        {"short FFFE line", "FFFE1234\r\n" + good, 2, false},
        {"empty", QByteArray(), 0, false},
    };
    for (const auto &rc : cases) {
        SCOPED_TRACE(rc.name);
        window->liveDisplay().resetCurvesAndFields();
        dialogs.messages.clear();
        replay(writeFile("replay.DAT", rc.content));
        EXPECT_EQ(window->liveDisplay().receiveText().lineCount(), rc.linesKept);
        EXPECT_EQ(dialogs.messages.size(), rc.invalidMessage ? 1u : 0u);
        if (rc.invalidMessage) {
            EXPECT_EQ(dialogs.messages[0], kInvalidFile);
        }
        EXPECT_EQ(window->statusBar1()->part(3), QStringLiteral("读取完成！"));
        EXPECT_EQ(c->进度条1->maximum(), rc.content.size() / 58);
        EXPECT_TRUE(c->进度条1->isHidden());
        EXPECT_FALSE(c->按钮_读取数据->isHidden());
        EXPECT_TRUE(c->按钮_停止读取->isHidden());
        EXPECT_TRUE(c->按钮_保存数据->isEnabled());
        EXPECT_TRUE(c->按钮_串口->isEnabled());
        EXPECT_FALSE(c->时钟_标注->isActive());
        EXPECT_FALSE(window->dataFileReader().isRunning());
    }
    const FileDialogRequest &d = dialogs.fileDialogs.back();
    EXPECT_EQ(d.title, QStringLiteral("请选择行车电脑历史数据文件："));
    EXPECT_EQ(d.mode, FileDialogMode::Open);
}

TEST_F(Recording, StopEndsTheReplayAfterTheCurrentLine)
{
    const QByteArray good = QByteArray(kExample.data(), 56) + "\r\n";
    const QString path = writeFile("long.DAT", good.repeated(300000));
    dialogs.fileAnswers.push_back(path);
    QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
    ASSERT_TRUE(window->replay().isRunning());
    EXPECT_FALSE(c->按钮_停止读取->isHidden());
    EXPECT_FALSE(c->按钮_保存数据->isEnabled());
    EXPECT_EQ(window->statusBar1()->part(3), QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    QTest::qWait(30);  // a few slices
    QTest::mouseClick(c->按钮_停止读取, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 5000));
    const qsizetype lines = window->liveDisplay().receiveText().lineCount();
    EXPECT_GT(lines, 0);
    EXPECT_LT(lines, 300000);
    EXPECT_EQ(c->进度条1->value(), lines);
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), lines);
}

TEST_F(Recording, SavedRecordingReplaysToTheSameFieldsAndText)
{
    receive(std::string(kExample));
    receive(withBytes(kExample, 10, "FFF6"));
    receive(withBytes(kExample, 14, "FF9C"));
    window->liveDisplay().flush();
    const QByteArray text = receiveText();
    const LiveFields fields = window->liveDisplay().fields();
    const QString path = dir.filePath(QStringLiteral("trip.DAT"));
    dialogs.fileAnswers.push_back(path);
    QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
    ASSERT_TRUE(receiveText().isEmpty());

    replay(path);
    EXPECT_EQ(receiveText(), text);
    EXPECT_EQ(window->liveDisplay().fields().texts, fields.texts);
    EXPECT_EQ(window->liveDisplay().fields().consumptionUnit, QStringLiteral("L/小时"));
}

// Frame n of a replay lies at its start plus n frame intervals of the chosen
// baud rate; the chart is labelled every 2 s of that timeline and shows the
// whole recording at the end; a save writes those times into the curves.
TEST_F(Recording, ReplayPutsTheFramesOnTheRecordingsTimeline)
{
    struct Case {
        const char *baud;
        double interval;
        int annotations;  // frames 1-99 that cross a 2 s mark
    };
    const Case cases[] = {{"1200", 280.0 / 1200, 11}, {"9600", 280.0 / 9600, 1}};
    const QString path = writeFile("trip.DAT", frames::dataFileLine(kExample).repeated(100));
    for (const Case &rc : cases) {
        SCOPED_TRACE(rc.baud);
        window->liveDisplay().resetCurvesAndFields();
        c->组合框_波特率->setCurrentText(QString::fromLatin1(rc.baud));
        const int annotationsBefore = c->iPlotX1->annotations().count();
        replay(path);

        // The recording's own start: the first frame's clock (14:05) on the
        // day of the file, which holds no date in its name.
        QCPGraph *speed = window->controls().iPlotX1->channel(0);
        ASSERT_EQ(PlotChart::pointCount(speed), 100);
        const double start = PlotChart::pointTime(speed, 0);
        EXPECT_EQ(start, recordingStart(QFileInfo(path).lastModified(), 100 * rc.interval, 14, 5)
                                 .toMSecsSinceEpoch() /
                             1000.0);
        EXPECT_NEAR(PlotChart::pointTime(speed, 99) - start, 99 * rc.interval, 1e-6);

        const ChartAnnotations &notes = c->iPlotX1->annotations();
        EXPECT_EQ(notes.count() - annotationsBefore, rc.annotations);
        EXPECT_NEAR(notes.x(notes.count() - 1) - start,
                    std::ceil(rc.annotations * 2.0 / rc.interval) * rc.interval, 1e-6);

        c->iPlotX1->replotNow();
        const QCPRange shown = c->iPlotX1->timeAxis()->range();
        EXPECT_DOUBLE_EQ(shown.lower, start);
        EXPECT_DOUBLE_EQ(shown.upper, PlotChart::pointTime(speed, 99));
    }

    dialogs.fileAnswers.push_back(dir.filePath(QStringLiteral("again.DAT")));
    QTest::mouseClick(c->按钮_保存数据, Qt::LeftButton);
    const QStringList curves = curveFiles();
    const auto speedFile = std::find_if(curves.begin(), curves.end(), [](const QString &f) {
        return f.endsWith(curveFileSuffix(1));
    });
    ASSERT_NE(speedFile, curves.end());
    const CurveFileContent saved =
        readCurveFile(QDir(dir.filePath(QStringLiteral("Curve"))).filePath(*speedFile));
    ASSERT_EQ(saved.points.size(), 100u);
    EXPECT_NEAR(saved.points.back().x - saved.points.front().x, 99 * 280.0 / 9600, 1e-6);
}

// A paced replay never runs ahead of its speed: no more frames than the time
// since its start allows, give or take one frame. Paused it holds with no
// timer running; the stop button ends it at every speed and while paused.
TEST_F(Recording, ReplaySpeedsPauseAndStop)
{
    struct Case {
        const char *speed;
        double framesPerSecond;  // 0: as fast as possible
        bool pause;
    };
    const Case cases[] = {
        {"实时", 1200 / 280.0, false},
        {"×16", 16 * 1200 / 280.0, false},
        {"实时", 1200 / 280.0, true},
        {"最快", 0, true},
    };
    const QString path = writeFile("long.DAT", frames::dataFileLine(kExample).repeated(200000));
    const auto lines = [&] { return window->liveDisplay().receiveText().lineCount(); };
    for (const Case &rc : cases) {
        SCOPED_TRACE(QString::fromUtf8(rc.speed).toStdString() + (rc.pause ? ", paused" : ""));
        window->liveDisplay().resetCurvesAndFields();
        c->组合框_回放速度->setCurrentText(QString::fromUtf8(rc.speed));
        EXPECT_FALSE(c->按钮_暂停回放->isEnabled());
        dialogs.fileAnswers.push_back(path);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(c->按钮_读取数据, Qt::LeftButton);
        ASSERT_TRUE(window->replay().isRunning());
        ASSERT_TRUE(QTest::qWaitFor([&] { return lines() > 0; }, 5000));
        QTest::qWait(100);

        if (rc.pause) {
            ASSERT_TRUE(c->按钮_暂停回放->isEnabled());
            QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);
            EXPECT_TRUE(window->replay().isPaused());
            EXPECT_EQ(c->按钮_暂停回放->text(), QStringLiteral("继续"));
            EXPECT_EQ(window->statusBar1()->part(3),
                      QStringLiteral("回放已暂停，点“继续”接着回放"));
            const qsizetype held = lines();
            QTest::qWait(100);
            EXPECT_EQ(lines(), held);
            EXPECT_FALSE(window->dataFileReader().sliceScheduled());

            QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);  // 继续: the next line at once
            EXPECT_FALSE(window->replay().isPaused());
            EXPECT_TRUE(QTest::qWaitFor([&] { return lines() > held; }, 5000));
            QTest::mouseClick(c->按钮_暂停回放, Qt::LeftButton);  // stopped below while paused
            EXPECT_TRUE(window->replay().isPaused());
        } else {
            const double seconds = clock.nsecsElapsed() / 1e9;
            EXPECT_LE(lines(), 2 + std::floor(seconds * rc.framesPerSecond));
            EXPECT_TRUE(window->dataFileReader().sliceScheduled());
        }

        QTest::mouseClick(c->按钮_停止读取, Qt::LeftButton);
        EXPECT_FALSE(window->replay().isRunning());
        EXPECT_FALSE(window->replay().isPaused());
        EXPECT_TRUE(c->按钮_停止读取->isHidden());
        EXPECT_FALSE(c->按钮_暂停回放->isEnabled());
        EXPECT_FALSE(c->按钮_暂停回放->isChecked());
        EXPECT_EQ(c->按钮_暂停回放->text(), QStringLiteral("暂停"));
        // A stopped replay says how far it got.
        EXPECT_TRUE(window->statusBar1()->part(3).startsWith(
            QStringLiteral("读取已停止：只读入了 %1 行").arg(lines())));
        EXPECT_LT(lines(), 200000);
        EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), lines());
    }
}

TEST_F(Recording, AFileThatCannotBeOpenedIsReported)
{
    replay(dir.filePath(QStringLiteral("missing.DAT")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("无法打开所选的数据文件！")));
    EXPECT_TRUE(c->按钮_停止读取->isHidden());
}

}  // namespace
