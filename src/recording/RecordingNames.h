#pragma once

#include <QString>
#include <QStringList>

// Names of recordings. A recording saved at one moment is named by the local
// date and time as text (its stem, nowText); each of its four curve files is
// the stem followed by the channel's suffix, in the curve folder.

/// Number of curve files of one recording, one per chart channel.
inline constexpr int kCurveChannelCount = 4;

/// The curve file suffix of @p channel 1-4 ("车速.dat", "转速.dat",
/// "喷油脉宽.dat", "瞬时油耗.dat"); an empty text for any other channel.
QString curveFileSuffix(int channel);  // channel 1-4

/// The curve folder of the program folder: @p programFolder + "/Curve".
QString curveFolderPath(const QString &programFolder);

/// @p curveFolder / (@p stem + the suffix of @p channel 1-4).
QString curveFilePath(const QString &curveFolder, const QString &stem, int channel);

/// The recording stems in a folder listing, as the comparison window lists
/// them: for each name in @p fileNames, in the given order, a name ending in
/// one of the four suffixes gives the name without it; a stem is kept once,
/// at its first place. Names without one of the suffixes, and names that are
/// a suffix alone (their stem is empty), are passed over.
QStringList recordingStems(const QStringList &fileNames);
