// Reception end to end: the trip-computer simulator writes into a
// pseudo-terminal, the main window opens the other end as its serial port.
#include "acquisition/SerialReception.h"
#include "common/ProgramFiles.h"
#include "components/plot/PlotChart.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kFrames = 400;

struct Simulator {
    QProcess process;

    // Starts tripsim on a pseudo-terminal and returns the device it prints.
    QString start(const QStringList &extra)
    {
        process.start(QStringLiteral(TRIPSIM_PATH),
                      QStringList{"--pty", "--flat-out", "--seed", "5", "--start", "14:05",
                                  "--frames", QString::number(kFrames)} +
                          extra);
        if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000)) return {};
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }
    ~Simulator()
    {
        process.terminate();
        process.waitForFinished(3000);
    }
};

QStringList linesOf(const QByteArray &text)
{
    QStringList lines = QString::fromLatin1(text).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.programFolder = QStringLiteral(ORDAVIA_DATA_DIR);
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
    }
    QStringList receive(const QString &device, qsizetype expectedLines)
    {
        window->controls().编辑框_串口号->setText(device);
        window->reception().toggleReception();
        EXPECT_TRUE(window->reception().isReceiving());
        // Reception stops either way; the callers compare what arrived.
        (void)QTest::qWaitFor(
            [&] { return window->liveDisplay().receiveText().lineCount() >= expectedLines; },
            30000);
        window->reception().toggleReception();
        return linesOf(window->liveDisplay().receiveText().bytes());
    }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
};

TEST_F(EndToEnd, EveryFrameArrivesAsALineAFieldAndCurvePoints)
{
    // The same drive written as a data file is what the port must deliver.
    const QString file = dir.filePath(QStringLiteral("drive.txt"));
    ASSERT_EQ(QProcess::execute(QStringLiteral(TRIPSIM_PATH),
                                {"--file", file, "--text", "--frames", QString::number(kFrames),
                                 "--seed", "5", "--start", "14:05"}),
              0);
    QFile expectedFile(file);
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
    const QStringList expected = linesOf(expectedFile.readAll());
    ASSERT_EQ(expected.size(), kFrames);

    Simulator sim;
    const QString device = sim.start({});
    ASSERT_FALSE(device.isEmpty());
    EXPECT_EQ(receive(device, kFrames), expected);
    window->liveDisplay().flush();
    EXPECT_FALSE(window->controls().编辑框_时钟->text().isEmpty());
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(ch)), kFrames);
}

TEST_F(EndToEnd, LineFaultsLoseExactlyTheFramesTheAssemblerRulesLose)
{
    const QString log = dir.filePath(QStringLiteral("faults.log"));
    Simulator sim;
    const QString device =
        sim.start({"--noise", "0.05", "--cut", "0.05", "--drop", "0.05", "--log", log});
    ASSERT_FALSE(device.isEmpty());

    // Wait for the simulator to finish writing (it drains to the reader).
    window->controls().编辑框_串口号->setText(device);
    window->reception().toggleReception();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sim.process.state() == QProcess::NotRunning; }, 30000));
    QTest::qWait(200);
    window->reception().toggleReception();
    const QStringList received = linesOf(window->liveDisplay().receiveText().bytes());

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    QStringList expected;
    int lost = 0, clean = 0, garbage = 0;
    for (const QByteArray &line : logFile.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 4) continue;
        for (int i = 4; i < fields.size(); ++i)
            if (fields[i].startsWith("garbage=")) {
                expected << QString::fromLatin1(fields[i].mid(8));
                ++garbage;
            }
        if (fields[2] == "received") {
            expected << QString::fromLatin1(fields[3]);
            ++clean;
        } else {
            ++lost;
        }
    }
    EXPECT_GT(lost, 0);
    // The receive text is the raw record: every frame assembled, garbage
    // included. The views took only the clean frames, and the status bar
    // counts what was set aside.
    EXPECT_EQ(received, expected);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(ch)), clean);
    EXPECT_EQ(window->statusBar1()->part(3),
              receptionActivityText(QStringLiteral("停止接收"), garbage));
}

}  // namespace
