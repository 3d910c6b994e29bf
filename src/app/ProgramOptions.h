#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// What the command line asks of the program.
struct ProgramOptions {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::optional<QString> port;  ///< --port: the port for this run instead of setup.ini's
    /// --adapter PORT: an OBD-II adapter on this port for this run (port set
    /// too), reception started at once.
    bool adapter = false;
    std::optional<bool> standardView;  ///< --view: the start view for this run
    QString error;                     ///< what was wrong (Action::Error)
};

/// Reads @p arguments (without the program's name). --help and --version
/// win wherever they stand, so they answer even beside options of the
/// window system that only the GUI library knows.
ProgramOptions parseProgramOptions(const QStringList &arguments);

/// The text of --help, for the program called @p name.
QString programHelpText(const QString &name);

/// The text of --version.
QString programVersionText(const QString &name);
