#pragma once
// Memory readings for the benchmark programs (Linux).

#include <QByteArray>
#include <QFile>

#include <malloc.h>

namespace bench {

/// Heap in use, in MB: small blocks plus the large ones malloc maps on
/// their own.
inline double heapMegabytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

/// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
inline double statusMegabytes(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

/// The resident memory now, and the most it has been since the start or
/// the last resetPeak().
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}
inline double peakMegabytes()
{
    return statusMegabytes("VmHWM");
}

/// Starts a new peak at the current resident memory.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

}  // namespace bench
