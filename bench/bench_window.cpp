// The main window under load, on the offscreen platform:
//  - publishing one reading (fields, curves and the chart's repaint) when
//    the chart already holds a day of points;
//  - replaying a day-long recording (372,000 lines) through the real window:
//    lines per second, the longest gap between two event-loop turns, and the
//    process's peak memory; then saving that recording.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "common/ProgramFiles.h"
#include "components/plot/PlotChart.h"
#include "frame/FrameText.h"
#include "recording/HistoryReplay.h"
#include "recording/RecordingSave.h"
#include "support/FeedSource.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDayLines = 372000;
constexpr double kFramePeriod = 28 * 10 / 1200.0;

std::string exampleFrameBytes()
{
    const std::string_view text = "FFFE0000307003700BB804B0019002EE5004D203E803200E050000FD";
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(
            static_cast<char>(hexDigitValue(text[i]) * 16 + hexDigitValue(text[i + 1])));
    return bytes;
}

struct Fixture {
    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->show();
        window->showStandardView();
        QCoreApplication::processEvents();
    }
};

void BM_ReplayADay(benchmark::State &bs)
{
    QTemporaryDir dir;
    const QString day = dir.filePath(QStringLiteral("day.DAT"));
    QProcess::execute(QStringLiteral(TRIPSIM_PATH),
                      {"--file", day, "--text", "--frames", QString::number(kDayLines), "--seed",
                       "3", "--start", "06:00"});
    for (auto _ : bs) {
        Fixture f;
        f.dialogs.fileAnswers.push_back(day);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = bench::threadCpuSeconds();
        f.window->replay().replayHistoryFile();
        const double longestGapMs =
            bench::runEventLoopUntil([&] { return !f.window->replay().isRunning(); });
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double cpuSeconds = bench::threadCpuSeconds() - cpuStart;
        const qsizetype lines = f.window->liveDisplay().receiveText().lineCount();

        f.dialogs.fileAnswers.push_back(f.dir.filePath(QStringLiteral("saved.DAT")));
        QElapsedTimer saveClock;
        saveClock.start();
        f.window->recordingSave().saveRecording();
        const double saveSeconds = saveClock.nsecsElapsed() / 1e9;

        bs.SetIterationTime(seconds);
        bs.counters["lines"] = static_cast<double>(lines);
        bs.counters["lines_per_s"] = lines / seconds;
        bs.counters["replay_s"] = seconds;
        bs.counters["replay_cpu_s"] = cpuSeconds;
        bs.counters["goal_replay_s"] = 1;
        bs.counters["longest_gap_ms"] = longestGapMs;
        bs.counters["goal_gap_ms"] = 30;
        bs.counters["peak_MB"] = bench::peakMegabytes();
        bs.counters["goal_peak_MB"] = 250;
        bs.counters["save_s"] = saveSeconds;
        bs.counters["goal_save_s"] = 1;
    }
}
BENCHMARK(BM_ReplayADay)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_PublishWithADayOnTheChart(benchmark::State &bs)
{
    Fixture f;
    const double before = bench::heapMegabytes();
    const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    for (int i = 0; i < kDayLines; ++i) {
        const double t = now - (kDayLines - i) * kFramePeriod;
        const double phase = i * 0.01;
        PlotChart::appendPoint(f.window->controls().iPlotX1->channel(0), t,
                               60 + 50 * std::sin(phase));
        PlotChart::appendPoint(f.window->controls().iPlotX1->channel(1), t,
                               2500 + 1500 * std::sin(phase));
        PlotChart::appendPoint(f.window->controls().iPlotX1->channel(2), t,
                               4 + 2 * std::sin(phase));
        PlotChart::appendPoint(f.window->controls().iPlotX1->channel(3), t,
                               8 + 6 * std::sin(phase));
    }
    const double curvesMb = bench::heapMegabytes() - before;
    PlotChart *chart = f.window->controls().iPlotX1;
    chart->replotNow();

    const std::string frame = exampleFrameBytes();
    FeedSource source(f.window->session());
    std::vector<double> ms;
    for (auto _ : bs) {
        QElapsedTimer t;
        t.start();
        source.bytes(frame);
        f.window->liveDisplay().flush();
        chart->replotNow();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    bs.counters["median_ms"] = ms[ms.size() / 2];
    bs.counters["goal_median_ms"] = 3;
    bs.counters["curves_MB"] = curvesMb;
    bs.counters["goal_curves_MB"] = 60;
}
BENCHMARK(BM_PublishWithADayOnTheChart)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv);
}
