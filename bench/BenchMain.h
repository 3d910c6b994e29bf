#pragma once
// The main routine of the benchmark programs that need a window system.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace bench {

/// Runs the event loop until @p done. A zero-interval timer fires once per
/// turn of the loop: the longest time between two firings, in ms, is the
/// longest the window did not answer.
inline double runEventLoopUntil(const std::function<bool()> &done)
{
    QElapsedTimer sinceTurn;
    double longest = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
    });
    sinceTurn.start();
    turn.start(0);
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents);
    return longest;
}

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
