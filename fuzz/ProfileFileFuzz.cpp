// setup.ini of any bytes through the profile-file reader and writer: reading
// never fails, and a key written is read back as written, in a file that
// still holds every key it held before.
#include "common/ProfileFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A memory-backed folder where there is one: every write is synced.
    static const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString path =
        QDir(folder).filePath(QStringLiteral("ordavia-fuzz-%1.ini").arg(getpid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const QString section = QStringLiteral("setup");
    const QString port = readProfileString(path, section, QStringLiteral("端口号"));
    readProfileString(path, QStringLiteral("database"), QStringLiteral("password"));

    const QString value = QStringLiteral("真");
    if (writeProfileString(path, section, QStringLiteral("故障代码声音提醒"), value)) {
        if (readProfileString(path, section, QStringLiteral("故障代码声音提醒")) != value)
            std::abort();
        if (readProfileString(path, section, QStringLiteral("端口号")) != port) std::abort();
    }
    return 0;
}
