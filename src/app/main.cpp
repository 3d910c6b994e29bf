// Program entry: the shared state, the main window, the message loop.
// Whichever way the program ends (the close box after Yes, "退出", the
// instrument panel's exit button), the message loop returns here, the main
// window is destroyed (closing the port and files), then the shared state is
// released.

#include "app/SingleInstanceGuard.h"
#include "app/StartUp.h"
#include "common/SharedState.h"
#include "components/QtDialogService.h"
#include "ui/ChineseUi.h"
#include "ui/MainWindow.h"

#include <QApplication>

namespace {

// Runs releaseSharedState when main returns, on every path.
struct SharedStateRelease {
    SharedState &state;
    ~SharedStateRelease() { releaseSharedState(state); }
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("velmaro42"));
    applyChineseUi(app);

    SharedState state;
    SharedStateRelease release{state};
    {
        QtDialogService dialogs;
        MainWindow window(state, dialogs);
        dialogs.setParent(&window);
        SingleInstanceGuard guard;
        if (runStartUp(window, state, dialogs, guard, QCoreApplication::applicationDirPath()) ==
            StartUpResult::SecondCopy)
            return 0;
        window.show();
        QApplication::exec();
    }
    return 0;
}
