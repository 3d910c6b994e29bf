// The comparison window loading a day-long recording (372,000 points per
// channel, one reading every 0.233 s, four curve files) into one of its
// charts: the user's wait from choosing the recording to the chart drawn.
#include "BenchMain.h"
#include "common/ProgramFiles.h"
#include "components/plot/CurveFile.h"
#include "components/plot/PlotChart.h"
#include "recording/RecordingNames.h"
#include "recording/WaveCompareWindow.h"

#include <qcustomplot.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kDayPoints = 372000;
constexpr double kReadingSeconds = 0.233;
const QString kStem = QStringLiteral(u"2009年3月7日14时5分9秒");

using Clock = std::chrono::steady_clock;

// Writes the four curve files of a day's drive and the shipped ini.cfg into
// @p program.
bool prepareProgramFolder(const QTemporaryDir &program)
{
    const QString shipped =
        QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../data/ini.cfg"));
    if (!QFile::copy(shipped, program.filePath(QStringLiteral("ini.cfg")))) return false;
    const QString curves = curveFolderPath(program.path());
    if (!QDir().mkpath(curves)) return false;

    std::mt19937 rng(11);
    std::normal_distribution<double> step(0.0, 1.5), noise(0.0, 1.0);
    std::vector<std::vector<CurvePoint>> channels(4);
    for (auto &c : channels) c.reserve(kDayPoints);
    double speed = 0;
    const double first = 1236405909.0;
    for (int i = 0; i < kDayPoints; ++i) {
        const double t = std::round((first + i * kReadingSeconds) * 1000) / 1000;
        speed = std::clamp(speed + step(rng), 0.0, 120.0);
        const double engine =
            speed < 1 ? 800 + noise(rng) * 20 : 900 + speed * 28 + noise(rng) * 60;
        const double pulse = 2.0 + engine / 700 + noise(rng) * 0.3;
        channels[0].push_back({t, speed});
        channels[1].push_back({t, engine});
        channels[2].push_back({t, pulse});
        channels[3].push_back({t, std::max(0.5, pulse * engine / 90 + noise(rng) * 5)});
    }
    for (int c = 1; c <= 4; ++c)
        if (!writeCurveFile(curveFilePath(curves, kStem, c), channels[c - 1])) return false;
    return true;
}

void BM_LoadDayIntoCompareChart(benchmark::State &bs)
{
    QTemporaryDir program;
    if (!prepareProgramFolder(program)) {
        bs.SkipWithError("cannot prepare the program folder");
        return;
    }
    ProgramFiles files;
    files.programFolder = program.path();
    WaveCompareWindow window(files);
    window.resize(1280, 760);
    window.show();
    QApplication::processEvents();
    auto *box = window.findChild<QComboBox *>(QStringLiteral("组合框1"));
    box->setCurrentIndex(box->findText(kStem));

    double slowest = 0;
    for (auto _ : bs) {
        const auto start = Clock::now();
        window.loadRecordingIntoChart();
        window.chart1()->replotNow();
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
    }
    if (PlotChart::pointCount(window.chart1()->channel(3)) != kDayPoints)
        bs.SkipWithError("the recording did not load whole");
    bs.counters["slowest_s"] = slowest;
    bs.counters["goal_s"] = 1;
    bs.counters["points_per_channel"] = PlotChart::pointCount(window.chart1()->channel(0));
}
BENCHMARK(BM_LoadDayIntoCompareChart)->Iterations(5)->Unit(benchmark::kMillisecond);

// The comparison window's chart showing the whole day (显示全部): wall time
// and this thread's processor time of one repaint.
void BM_CompareWholeDayRepaint(benchmark::State &bs)
{
    QTemporaryDir program;
    if (!prepareProgramFolder(program)) {
        bs.SkipWithError("cannot prepare the program folder");
        return;
    }
    ProgramFiles files;
    files.programFolder = program.path();
    WaveCompareWindow window(files);
    window.resize(1280, 760);
    window.show();
    QApplication::processEvents();
    auto *box = window.findChild<QComboBox *>(QStringLiteral("组合框1"));
    box->setCurrentIndex(box->findText(kStem));
    window.loadRecordingIntoChart();
    PlotChart *chart = window.chart1();
    chart->showWholeRecording();
    chart->replotNow();

    std::vector<double> times, cpuTimes;
    for (auto _ : bs) {
        const auto start = Clock::now();
        const double cpuStart = bench::threadCpuSeconds();
        chart->plot()->replot(QCustomPlot::rpImmediateRefresh);
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1000);
        cpuTimes.push_back((bench::threadCpuSeconds() - cpuStart) * 1000);
    }
    if (PlotChart::pointCount(chart->channel(3)) != kDayPoints)
        bs.SkipWithError("the recording did not load whole");
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    bs.counters["median_ms"] = times[times.size() / 2];
    bs.counters["median_cpu_ms"] = cpuTimes[cpuTimes.size() / 2];
    bs.counters["slowest_ms"] = times.back();
    bs.counters["goal_median_ms"] = 30;
}
BENCHMARK(BM_CompareWholeDayRepaint)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv);
}
