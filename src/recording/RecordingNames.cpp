#include "recording/RecordingNames.h"

#include <QDateTime>
#include <QDir>

#include <array>

namespace {

// Channel k's suffix is index k - 1: vehicle speed, engine speed, injection
// pulse width, instantaneous consumption.
const std::array<QString, kCurveChannelCount> &suffixes()
{
    static const std::array<QString, kCurveChannelCount> table{
        QStringLiteral(u"车速.dat"),
        QStringLiteral(u"转速.dat"),
        QStringLiteral(u"喷油脉宽.dat"),
        QStringLiteral(u"瞬时油耗.dat"),
    };
    return table;
}

}  // namespace

QString nowText()
{
    return nowText(QDateTime::currentDateTime());
}

QString nowText(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return QStringLiteral(u"%1年%2月%3日%4时%5分%6秒")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

QString unusedFilePath(const QString &folder, const QString &stem, const QString &suffix)
{
    const QDir dir(folder);
    QString path = dir.filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1(%2)%3").arg(stem).arg(n).arg(suffix));
    return path;
}

QString curveFileSuffix(int channel)
{
    if (channel < 1 || channel > kCurveChannelCount) return {};
    return suffixes()[channel - 1];
}

QString curveFolderPath(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("Curve"));
}

QString curveFilePath(const QString &curveFolder, const QString &stem, int channel)
{
    return QDir(curveFolder).filePath(stem + curveFileSuffix(channel));
}

QStringList recordingStems(const QStringList &fileNames)
{
    QStringList stems;
    for (const QString &name : fileNames) {
        for (const QString &suffix : suffixes()) {
            if (!name.endsWith(suffix)) continue;
            const QString stem = name.left(name.size() - suffix.size());
            // A file named by its suffix alone belongs to the empty entry
            // the list starts with.
            if (!stem.isEmpty() && !stems.contains(stem)) stems.append(stem);
            break;
        }
    }
    return stems;
}
