#pragma once

#include "components/SpreadsheetExport.h"
#include "statistics/StatisticsRow.h"

#include <QList>

/// The statistics list as a workbook: caption "Ordavia之行驶记录表", columns A
/// to M, the title "行驶记录表", the list's thirteen headings, the list's
/// cell texts (numbers as numbers), and both switches of the list's export
/// (the underlined title, slices between rows). The first @p rowCount of
/// @p rows are exported; the list is shared, not copied, so the request may
/// be written on another thread while the list itself changes.
SpreadsheetExportRequest statisticsExportRequest(QList<StatisticsRow> rows, qsizetype rowCount);
