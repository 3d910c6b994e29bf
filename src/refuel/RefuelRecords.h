#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

// The refuelling log as the list shows it: one row of texts per record, in
// ascending date order, and everything derived from those rows (distances,
// the six statistics, the entry checks, the price/quantity/amount
// calculation and the text export). No window and no database here.

/// Columns of the refuelling list, in the order of its headings.
enum RefuelColumn {
    kRefuelId,
    kRefuelDate,
    kRefuelOdometer,
    kRefuelDistance,  ///< derived: odometer minus the previous row's odometer
    kRefuelQuantity,
    kRefuelPrice,
    kRefuelAmount,
    kRefuelGrade,
    kRefuelNote,
    kRefuelColumnCount
};

using RefuelRow = std::array<QString, kRefuelColumnCount>;

/// "ID", "日期", "里程表", "行驶里程", "加油量", "单价", "总金额", "燃油类型", "备注".
QStringList refuelListHeadings();

/// The list's text of a date: "yyyy-MM-dd", the form the database stores.
QString refuelDateText(const QDate &date);
/// Reads a date cell back; an invalid date for any other text.
QDate refuelDateFromText(const QString &text);

/// The list text of a database value: dates as refuelDateText, numbers as
/// numberText, texts as they are, null as an empty text.
QString refuelFieldText(const QVariant &value);

/// Fills the 行驶里程 cell of every row: "0" for the first, otherwise the
/// odometer minus the previous row's (negative where the odometer went down).
void deriveRefuelDistances(std::vector<RefuelRow> &rows);

/// The six statistics label texts.
struct RefuelStatistics {
    QString totalDistance;       ///< 标签_总里程
    QString totalFuel;           ///< 标签_总耗油量
    QString totalCost;           ///< 标签_总油费
    QString averagePrice;        ///< 标签_平均油价
    QString averageConsumption;  ///< 标签_平均油耗
    QString averageCostPerKm;    ///< 标签_平均油费

    bool operator==(const RefuelStatistics &) const = default;
};

/// Statistics of the loaded rows. The first fill only starts the distance,
/// so its quantity and amount are left out of the totals, while its price
/// counts towards the average price. Below two rows every value is 0; with
/// no distance driven the two per-distance averages are 0.
RefuelStatistics computeRefuelStatistics(const std::vector<RefuelRow> &rows);

// ---- Entry window ---------------------------------------------------------

enum class RefuelEntryMode { Add, Change };

struct RefuelEntry {
    QDate date;
    QString odometer;
    QString price;
    QString quantity;
};

/// The message that refuses an entry, or nothing when it may be saved.
/// @p newestDate and @p newestOdometer are the cells of the list's last row
/// (empty texts for an empty log: the odometer then counts as 0 and the date
/// as earlier than any real date). Adding needs odometer, price and
/// quantity, and a date and odometer both later or both earlier than the
/// newest record's; changing only refuses a date and odometer that move in
/// opposite directions.
std::optional<QString> refuelEntryProblem(RefuelEntryMode mode, const RefuelEntry &entry,
                                          const QString &newestDate, const QString &newestOdometer);

/// The number in a numeric field: an empty text is 0, a text that is not a
/// number is nothing (the record cannot be stored).
std::optional<double> refuelFieldNumber(const QString &text);

/// The quantity for an amount at a price, rounded to 2 decimals; empty when
/// the price is 0 or empty (there is no quantity to show).
QString refuelQuantityText(const QString &amount, const QString &price);
/// The amount for a quantity at a price, not rounded.
QString refuelAmountText(const QString &quantity, const QString &price);

// ---- Text export ----------------------------------------------------------

/// The heading line of the text export, CR LF included.
QString refuelTextHeading();
/// One line of the text export: cells 1 to 8 joined by fixed runs of blanks
/// (3, 7, 8, 6, 4, 5, 5), CR LF included. Cells are not padded.
QString refuelTextLine(const RefuelRow &row);
/// The whole file in the system's code page (UTF-8 on Unix, the ANSI code
/// page on Windows).
QByteArray refuelTextFile(const std::vector<RefuelRow> &rows);
