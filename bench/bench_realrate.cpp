// The program at the trip computer's real rate: tripsim writes frames into a
// pseudo-terminal at 1200 baud (one every 0.233 s), the program receives
// them from start-up on, and the processor time the program's process takes
// is divided by the wall time: the share of one core the program keeps busy.
// Measured in the standard view and in the instrument view, and in the
// standard view reading the simulator's OBD-II adapter (tripsim --elm327 at
// 38400 baud with its realistic answer times, started with --adapter).
// Beside the share: user and system time, how often a second the program
// woke up, and for the adapter the requests and frames a second.
//
// ORDAVIA_REALRATE_SECONDS sets the measured time (60 s by default);
// ORDAVIA_BENCH_PROGRAM names another program folder to measure (another
// build of the program, for comparisons).
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

constexpr int kWarmUpSeconds = 5;

QString programFolder()
{
    const QString chosen = qEnvironmentVariable("ORDAVIA_BENCH_PROGRAM");
    return chosen.isEmpty() ? QStringLiteral(ORDAVIA_PROGRAM_DIR) : chosen;
}

int measuredSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ORDAVIA_REALRATE_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 60;
}

// What process @p pid has used so far: user and system time in seconds,
// the times it went to sleep (each one a wake-up later), the bytes it read.
struct ProcessUse {
    double user = -1;
    double system = -1;
    double sleeps = 0;
    double bytesRead = 0;
};

// The value of "@p key" in a /proc file of lines "key: value" or "key value".
double procValue(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().toDouble();
    return 0;
}

QByteArray procFile(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ProcessUse processUse(qint64 pid)
{
    ProcessUse use;
    const QByteArray stat = procFile(pid, "stat");
    // The fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (stat.isEmpty() || fields.size() < 13) return use;
    const auto tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    use.user = fields[11].toDouble() / tick;    // utime
    use.system = fields[12].toDouble() / tick;  // stime
    use.sleeps = procValue(procFile(pid, "status"), "voluntary_ctxt_switches:");
    use.bytesRead = procValue(procFile(pid, "io"), "rchar:");
    return use;
}

// True when process @p pid has @p device open.
bool hasOpen(qint64 pid, const QString &device)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == device) return true;
    return false;
}

bool copyFolder(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from + "/.", to}) == 0;
}

void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(5000);
}

void measure(benchmark::State &bs, bool standardView, bool adapter = false)
{
    for (auto _ : bs) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("program"));
        QDir().mkpath(folder);
        if (!copyFolder(programFolder(), folder)) {
            bs.SkipWithError("the program folder could not be copied");
            return;
        }

        QProcess sim;
        sim.start(QStringLiteral(TRIPSIM_PATH),
                  adapter
                      ? QStringList{"--elm327", "--pty", "--seed", "5"}
                      : QStringList{"--pty", "--baud", "1200", "--seed", "5", "--start", "06:00"});
        if (!sim.waitForReadyRead(5000)) {
            bs.SkipWithError("tripsim did not start");
            return;
        }
        const QString device = QString::fromLocal8Bit(sim.readLine()).trimmed();

        QFile ini(QDir(folder).filePath(QStringLiteral("setup.ini")));
        if (!ini.open(QIODevice::WriteOnly)) {
            bs.SkipWithError("setup.ini could not be written");
            stop(sim);
            return;
        }
        ini.write(QStringLiteral("[setup]\r\n端口号=%1\r\n标准界面=%2\r\n开机自启动端口接收=真\r\n"
                                 "故障代码声音提醒=假\r\n")
                      .arg(device, standardView ? QStringLiteral("真") : QStringLiteral("假"))
                      .toUtf8());
        ini.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), dir.path());  // its own single-instance lock
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QDir(folder).filePath(QStringLiteral("velmaro42")),
                      adapter ? QStringList{QStringLiteral("--adapter"), device} : QStringList{});
        if (!program.waitForStarted(5000)) {
            bs.SkipWithError("the program did not start");
            stop(sim);
            return;
        }
        QThread::sleep(kWarmUpSeconds);
        const qint64 pid = program.processId();
        if (!hasOpen(pid, device)) {
            bs.SkipWithError("the program is not receiving from the pseudo-terminal");
            stop(program);
            stop(sim);
            return;
        }

        const ProcessUse before = processUse(pid);
        const ProcessUse simBefore = processUse(sim.processId());
        QElapsedTimer wall;
        wall.start();
        QThread::sleep(measuredSeconds());
        const ProcessUse after = processUse(pid);
        const ProcessUse simAfter = processUse(sim.processId());
        const double seconds = wall.nsecsElapsed() / 1e9;
        const bool running = program.state() == QProcess::Running;
        stop(program);
        stop(sim);
        if (!running || before.user < 0 || after.user < 0) {
            bs.SkipWithError("the program ended during the measurement");
            return;
        }
        const double user = after.user - before.user;
        const double system = after.system - before.system;
        bs.SetIterationTime(seconds);
        bs.counters["cpu_percent"] = 100.0 * (user + system) / seconds;
        bs.counters["goal_cpu_percent"] = 1;
        bs.counters["cpu_s"] = user + system;
        bs.counters["user_s"] = user;
        bs.counters["system_s"] = system;
        bs.counters["wakeups_per_s"] = (after.sleeps - before.sleeps) / seconds;
        bs.counters["measured_s"] = seconds;
        if (adapter) {
            // The simulator reads nothing but the program's requests, each
            // five bytes ("010C" and CR); a poll cycle asks for the three
            // fast values and one slow one, and ends in one frame.
            const double requests = (simAfter.bytesRead - simBefore.bytesRead) / 5;
            bs.counters["requests_per_s"] = requests / seconds;
            bs.counters["frames_per_s"] = requests / 4 / seconds;
        }
    }
}

void BM_RealRateStandardView(benchmark::State &bs)
{
    measure(bs, true);
}
BENCHMARK(BM_RealRateStandardView)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_RealRateInstrumentView(benchmark::State &bs)
{
    measure(bs, false);
}
BENCHMARK(BM_RealRateInstrumentView)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

void BM_RealRateAdapterStandardView(benchmark::State &bs)
{
    measure(bs, true, true);
}
BENCHMARK(BM_RealRateAdapterStandardView)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
