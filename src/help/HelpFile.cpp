#include "help/HelpFile.h"

#include <QDir>
#include <QFileInfo>

QString helpFilePath(const QString &programFolder)
{
    const QDir folder(QFileInfo(programFolder).absoluteFilePath());
    const QString chm = folder.filePath(QStringLiteral("Help.CHM"));
    if (QFileInfo(chm).isFile()) return chm;
    return folder.filePath(QStringLiteral("manual/index.html"));
}
