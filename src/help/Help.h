#pragma once

class QString;

/// "使用说明" (F1): asks the system to open the help document of
/// helpFilePath() with the program registered for its type. Does not wait
/// and does not look at the result: a missing file or a system without such
/// a program shows whatever the system shows, nothing from us.
void openHelp(const QString &programFolder);
