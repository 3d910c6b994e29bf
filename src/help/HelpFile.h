#pragma once

#include <QString>

/// The document that "使用说明" (F1) opens: `Help.CHM` beside the program
/// where one exists (Windows copies ship it), otherwise the HTML manual
/// `manual/index.html` of the program folder. Always an absolute path built
/// from @p programFolder, never from the current folder, which a file dialog
/// may have changed.
QString helpFilePath(const QString &programFolder);
