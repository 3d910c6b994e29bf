#pragma once

#include <QString>

/// Reads back a workbook just written (a zip container of XML parts) and
/// checks that it is whole: every entry inflates to the size and checksum
/// its directory gives, and every XML part ends with the end tag of its
/// root element. A part that was cut off while it was written (a full
/// temporary folder) fails here even when the container around it is sound.
/// False, with @p problem, when the workbook is not whole.
bool workbookIsWhole(const QString &path, QString *problem = nullptr);
