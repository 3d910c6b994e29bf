#pragma once

#include <QDir>
#include <QString>

#include <utility>

/// Where the program's files are: built once at start from where the program
/// runs, before the main window; whoever needs a path keeps a copy.
struct ProgramFiles {
    ProgramFiles() = default;
    /// The user's files in @p programFolder, the shipped ones in
    /// @p shippedFolder (empty: the program folder too).
    explicit ProgramFiles(QString programFolder, QString shippedFolder = {})
        : programFolder(std::move(programFolder)), shippedFolder(std::move(shippedFolder))
    {}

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
