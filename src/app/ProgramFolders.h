#pragma once

#include "common/ProgramFiles.h"

#include <QString>

/// Where the program keeps its files. Started from a writable program
/// folder, both are that folder, as they always were. Installed (the
/// executable in a bin folder beside share/ordavia), or started from a
/// folder the user cannot write, the user's own files live in the user's
/// data folder and the files that come with the program are read where they
/// were installed.
struct ProgramFolders {
    /// setup.ini, DATA, Curve, the user's database (refuelling log, fault
    /// history) and everything the program writes.
    QString data;
    /// ini.cfg, media.wav, the manual and the fault-code tables; the
    /// defaults of a new user's data folder.
    QString shipped;
    bool perUser = false;
};

/// The program's files in @p folders, as the windows are given them.
inline ProgramFiles programFiles(const ProgramFolders &folders)
{
    return ProgramFiles(folders.data, folders.shipped);
}

/// The folders for an executable in @p executableFolder; @p userDataFolder
/// is the user's data folder (QStandardPaths::AppDataLocation).
ProgramFolders locateProgramFolders(const QString &executableFolder, const QString &userDataFolder);

/// Makes a per-user data folder ready: creates it with DATA and Curve, and
/// copies the shipped setup.ini, OBD.db and database.ini into it where they
/// are missing. A file that is there is never replaced, so an update of the
/// shipped files keeps the user's settings and refuelling log. Empty when
/// all is ready, else what could not be made (the rest is still done).
QString prepareUserData(const ProgramFolders &folders);
