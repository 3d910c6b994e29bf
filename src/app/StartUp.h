#pragma once

#include <QString>

class DialogService;
class MainWindow;
class SingleInstanceGuard;
struct SharedState;

enum class StartUpResult { Running, SecondCopy };

/// The main window's start-up: refuses a second copy, fills the shared state
/// (program folder, chart handles, gauge table), then applies setup.ini: the
/// port number, the fault-code sound, the start view and, when asked for,
/// the start of reception. SecondCopy: the user was told, end the program.
/// @p programFolder is the folder of the executable.
StartUpResult runStartUp(MainWindow &window, SharedState &state, DialogService &dialogs,
                         SingleInstanceGuard &guard, const QString &programFolder);
