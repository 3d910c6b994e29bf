#pragma once
// The main routine of the benchmark programs that need a window system.

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>

#include <sys/resource.h>

namespace bench {

/// Processor time this thread has used, in seconds. On a shared machine
/// it varies far less than the wall time.
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

/// Processor time of the finished child processes, in seconds.
inline double childrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// Runs the event loop until @p done, as the window's own loop runs: it
/// sleeps while nothing is pending, so a worker thread keeps its core. A
/// timer of 1 ms also checks @p done; the longest time between two of its
/// firings, in ms, is the longest the window did not answer.
inline double runEventLoopUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QElapsedTimer sinceTurn;
    double longest = 0;
    QTimer turn;
    turn.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turn, &QTimer::timeout, &loop, [&] {
        longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
        sinceTurn.restart();
        if (done()) loop.quit();
    });
    sinceTurn.start();
    turn.start(1);
    if (!done()) loop.exec();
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
