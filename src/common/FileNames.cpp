#include "common/FileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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
