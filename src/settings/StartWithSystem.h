#pragma once

#include <QString>

// Starting the program with the system. Linux: the XDG autostart entry
// velmaro42.desktop in $XDG_CONFIG_HOME/autostart (~/.config/autostart when
// unset). Windows: the value "velmaro42.exe" under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run.
// The entry is only written or removed, never read.

/// Writes (@p enabled) or removes the entry for the executable in
/// @p programFolder. False on failure; callers may pass over it.
bool setStartWithSystem(bool enabled, const QString &programFolder);

/// The autostart entry's path on Linux.
QString autostartEntryPath();

/// The Exec= value that starts @p programPath: quoted when it holds a blank
/// or another reserved character, '%' doubled, backslashes escaped, as the
/// desktop entry format wants.
QString desktopExecValue(const QString &programPath);
