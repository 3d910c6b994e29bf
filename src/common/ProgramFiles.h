#pragma once

#include <QDir>
#include <QString>

/// Where the program's files are. Set once by the start-up; everyone else
/// reads it.
struct ProgramFiles {
    /// Where the user's files go (settings, recordings, the refuelling log):
    /// the folder of the executable, or the user's data folder when
    /// installed; no trailing separator.
    QString programFolder;
    /// Where the files that come with the program are read (chart settings,
    /// sound, manual, fault-code tables); empty: the program folder.
    QString shippedFolder;

    QString shipped() const { return shippedFolder.isEmpty() ? programFolder : shippedFolder; }
    /// The charts' settings file (ini.cfg), which comes with the program.
    QString chartSettingsPath() const
    {
        return QDir(shipped()).filePath(QStringLiteral("ini.cfg"));
    }
};
