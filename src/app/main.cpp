// Program entry: the program's folders, the main window, the message loop.
// Whichever way the program ends (the close box after Yes, "退出", the
// instrument panel's exit button), the message loop returns here and the
// main window is destroyed (closing the port and files).

#include "app/ProgramFolders.h"
#include "app/ProgramOptions.h"
#include "app/QuitOnSignal.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartUp.h"
#include "components/QtDialogService.h"
#include "ui/ChineseUi.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer without a display.
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    ProgramOptions options = parseProgramOptions(argumentsOf(argc, argv));
    if (options.action == ProgramOptions::Action::Help ||
        options.action == ProgramOptions::Action::Version) {
        const QString text = options.action == ProgramOptions::Action::Help
                                 ? programHelpText(name)
                                 : programVersionText(name);
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QApplication app(argc, argv);
    // The window system's own options are gone from argv now.
    options = parseProgramOptions(argumentsOf(argc, argv));
    if (options.action == ProgramOptions::Action::Error) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(name),
                     qPrintable(options.error), qPrintable(name));
        return 2;
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("velmaro42"));
    // Lets the desktop match the window to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ordavia.Ordavia"));
    applyChineseUi(app);

    QuitOnSignal quitOnSignal;
    const ProgramFolders folders =
        locateProgramFolders(QCoreApplication::applicationDirPath(),
                             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QtDialogService dialogs;
    MainWindow window(programFiles(folders), dialogs);
    dialogs.setParent(&window);
    SingleInstanceGuard guard;
    if (runStartUp(window, dialogs, guard, folders, options) == StartUpResult::SecondCopy) return 0;
    window.show();
    QApplication::exec();
    return 0;
}
