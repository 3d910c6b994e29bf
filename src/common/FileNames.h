#pragma once

#include <QString>

class QDateTime;

// Names of the files the program writes: stamped with the date and time, and
// kept apart from a file already there.

/// The current local date and time as text, as in 2009年3月7日14时5分9秒:
/// year, month, day, hour (0-23), minute and second without leading zeros,
/// each followed by its unit character. Every call reads the clock afresh.
QString nowText();
/// The same text for @p when (its own time zone, as given).
QString nowText(const QDateTime &when);

/// @p folder / (@p stem + @p suffix), or, when a file of that name exists
/// (an export a moment earlier, within the same second), the first unused
/// @p stem + "(n)" + @p suffix, n counting from 2.
QString unusedFilePath(const QString &folder, const QString &stem, const QString &suffix);
