#include "help/Help.h"

#include "help/HelpFile.h"

#include <QDesktopServices>
#include <QUrl>

void openHelp(const QString &programFolder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(helpFilePath(programFolder)));
}
