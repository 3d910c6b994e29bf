#pragma once

#include <QDesktopServices>

#include <functional>

class DialogService;
class QString;
class QUrl;

/// Opens a document with the system's program for its type; false when none
/// could.
using DocumentOpener = std::function<bool(const QUrl &)>;

/// "使用说明" (F1): asks the system to open the help document of
/// helpFilePath() with the program registered for its type, without
/// waiting for it. When the document is missing, or the system has no
/// program to open it, says so and where the manual lies, so that F1 never
/// does nothing visible.
void openHelp(const QString &programFolder, DialogService &dialogs,
              const DocumentOpener &open = &QDesktopServices::openUrl);
