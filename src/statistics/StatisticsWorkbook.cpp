#include "statistics/StatisticsWorkbook.h"

#include <algorithm>

SpreadsheetExportRequest statisticsExportRequest(QList<StatisticsRow> rows, qsizetype rowCount)
{
    SpreadsheetExportRequest request;
    request.caption = QStringLiteral("Ordavia之行驶记录表");
    request.lastColumn = QLatin1Char('M');
    request.title = QStringLiteral("行驶记录表");
    for (const QString &heading : statisticsHeadings()) request.headings << heading;
    request.rowCount = std::clamp<qsizetype>(rowCount, 0, rows.size());
    // Both lambdas hold the same shared list: a change to the list on the
    // window's side detaches it there and leaves this copy as it was.
    request.cellNumber = [rows](qsizetype row, int column, double &number) {
        return statisticsCellNumber(rows.at(row), column, number);
    };
    request.cellText = [rows](qsizetype row, int column) {
        return statisticsCellText(rows.at(row), column);
    };
    // Fault codes are codes, not numbers: 0123, 1234 and 12A4 alike.
    request.textColumns = 1u << 1;
    request.extraTitleStyle = true;
    request.letEventsRun = true;
    return request;
}
