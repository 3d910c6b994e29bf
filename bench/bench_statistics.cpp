// The statistics list with a file of 1,000,000 lines written by tripsim:
//  - loading it into the list through the real window: seconds, peak memory
//    and the longest gap between two event-loop turns;
//  - exporting that list to a workbook: seconds, the memory the export adds
//    at its peak, and the longest event-loop gap;
//  - the command-line converter on the same file, to CSV.
#include "BenchMain.h"
#include "BenchMemory.h"
#include "common/ProgramFiles.h"
#include "statistics/StatisticsExport.h"
#include "statistics/StatisticsLoader.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowControls.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int kLines = 1000000;

struct Fixture {
    QTemporaryDir dir;
    QString dataFile = dir.filePath(QStringLiteral("million.DAT"));
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;

    Fixture()
    {
        QProcess::execute(QStringLiteral(TRIPSIM_PATH),
                          {"--file", dataFile, "--text", "--frames", QString::number(kLines),
                           "--seed", "7", "--start", "06:00"});
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->show();
        window->showStandardView();
        window->controls().选择夹2->setCurrentIndex(kResultStatisticsPage);
        window->statisticsExport().setDocumentOpener([](const QString &) { return true; });
        QCoreApplication::processEvents();
    }
};

// Shared by the benchmarks below, in order; main destroys it while the
// application still exists.
std::unique_ptr<Fixture> shared;

Fixture &fixture()
{
    if (!shared) shared = std::make_unique<Fixture>();
    return *shared;
}

void BM_LoadAMillionLines(benchmark::State &bs)
{
    Fixture &f = fixture();
    StatisticsLoader &loader = f.window->statisticsLoader();
    for (auto _ : bs) {
        bench::resetPeak();
        f.dialogs.fileAnswers.push_back(f.dataFile);
        QElapsedTimer clock;
        clock.start();
        loader.loadStatisticsFile();
        const double gap = bench::runEventLoopUntil([&] { return !loader.isRunning(); });
        const double seconds = clock.nsecsElapsed() / 1e9;
        bs.SetIterationTime(seconds);
        bs.counters["rows"] = f.window->statisticsLoader().linesRead();
        bs.counters["load_s"] = seconds;
        bs.counters["goal_load_s"] = 1;
        bs.counters["peak_MB"] = bench::peakMegabytes();
        bs.counters["goal_peak_MB"] = 150;
        bs.counters["longest_gap_ms"] = gap;
    }
}
BENCHMARK(BM_LoadAMillionLines)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_ExportAMillionRows(benchmark::State &bs)
{
    Fixture &f = fixture();
    StatisticsExport &exporter = f.window->statisticsExport();
    if (f.window->statisticsLoader().linesRead() !=
        kLines) {  // run on its own: load the list first
        f.dialogs.fileAnswers.push_back(f.dataFile);
        f.window->statisticsLoader().loadStatisticsFile();
        bench::runEventLoopUntil([&] { return !f.window->statisticsLoader().isRunning(); });
    }
    for (auto _ : bs) {
        if (f.window->statisticsLoader().linesRead() != kLines) {
            bs.SkipWithError("the list was not loaded");
            break;
        }
        const double before = bench::residentMegabytes();
        bench::resetPeak();
        QString path;
        QObject::connect(&exporter, &StatisticsExport::finished, &exporter,
                         [&](const QString &p, const SpreadsheetWriteResult &r) {
                             if (r.written) path = p;
                         });
        QElapsedTimer clock;
        clock.start();
        exporter.exportStatisticsListToExcel();
        const double gap = bench::runEventLoopUntil([&] { return !exporter.isRunning(); });
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double added = bench::peakMegabytes() - before;
        QObject::disconnect(&exporter, &StatisticsExport::finished, nullptr, nullptr);
        if (path.isEmpty()) {
            bs.SkipWithError("the workbook was not written");
            break;
        }
        bs.SetIterationTime(seconds);
        bs.counters["export_s"] = seconds;
        bs.counters["goal_export_s"] = 20;
        bs.counters["export_peak_MB"] = added;
        bs.counters["goal_export_peak_MB"] = 50;
        bs.counters["longest_gap_ms"] = gap;
        bs.counters["workbook_MB"] = QFile(path).size() / (1024.0 * 1024.0);
        QFile::remove(path);
    }
}
BENCHMARK(BM_ExportAMillionRows)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

// The converter on the same file, to CSV: the statistics list's columns, or
// (live) what the number fields show.
void convertAMillionLines(benchmark::State &bs, bool live, double goalSeconds)
{
    Fixture &f = fixture();
    const QString csv = f.dir.filePath(QStringLiteral("million.csv"));
    QStringList arguments{f.dataFile, csv};
    if (live) arguments.prepend(QStringLiteral("--live"));
    for (auto _ : bs) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = bench::childrenCpuSeconds();
        const int status = QProcess::execute(QStringLiteral(CONVERT_PATH), arguments);
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double cpuSeconds = bench::childrenCpuSeconds() - cpuStart;
        if (status != 0) {
            bs.SkipWithError("the converter failed");
            break;
        }
        bs.SetIterationTime(seconds);
        bs.counters["convert_s"] = seconds;
        bs.counters["convert_cpu_s"] = cpuSeconds;
        bs.counters["goal_convert_s"] = goalSeconds;
        bs.counters["csv_MB"] = QFile(csv).size() / (1024.0 * 1024.0);
    }
}

void BM_ConvertAMillionLinesToCsv(benchmark::State &bs)
{
    convertAMillionLines(bs, false, 1);
}
BENCHMARK(BM_ConvertAMillionLinesToCsv)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

void BM_ConvertAMillionLinesLive(benchmark::State &bs)
{
    convertAMillionLines(bs, true, 0.4);
}
BENCHMARK(BM_ConvertAMillionLinesLive)->Unit(benchmark::kSecond)->Iterations(3)->UseManualTime();

}  // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv, [] { shared.reset(); });
}
