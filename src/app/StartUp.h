#pragma once

#include "app/ProgramFolders.h"
#include "app/ProgramOptions.h"

#include <QString>

class DialogService;
class MainWindow;
class SingleInstanceGuard;

enum class StartUpResult { Running, SecondCopy };

/// The main window's start-up: refuses a second copy, makes the user's files
/// ready, then applies setup.ini: the port number, the window's options (the
/// fault-code sound, the start view) and, when asked for, the start of
/// reception. SecondCopy: the user was told, end the program.
/// @p folders say where the user's and the shipped files are; @p window was
/// built with programFiles(@p folders). A per-user data folder is made ready
/// from the shipped defaults. The port and the view of @p options replace
/// setup.ini's for this run.
StartUpResult runStartUp(MainWindow &window, DialogService &dialogs, SingleInstanceGuard &guard,
                         const ProgramFolders &folders, const ProgramOptions &options = {});

/// Started from the window's program folder, which holds everything.
StartUpResult runStartUp(MainWindow &window, DialogService &dialogs, SingleInstanceGuard &guard);
