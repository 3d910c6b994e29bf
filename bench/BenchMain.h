#pragma once
// The main routine of the benchmark programs that need a window system.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

/// Runs the registered benchmarks inside a QApplication, on the offscreen
/// platform unless QT_QPA_PLATFORM names another. @p beforeExit runs while
/// the application still exists: windows kept between benchmarks go there.
inline int runWithApplication(int argc, char **argv, const std::function<void()> &beforeExit = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (beforeExit) beforeExit();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
