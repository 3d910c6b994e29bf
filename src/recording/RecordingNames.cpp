#include "recording/RecordingNames.h"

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
