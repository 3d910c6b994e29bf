#include "refuel/RefuelEconomy.h"

RefuelEconomy computeRefuelEconomy(const std::vector<RefuelRow> &rows)
{
    RefuelEconomy economy;
    economy.consumption.reserve(rows.size());
    economy.price.reserve(rows.size());
    std::optional<double> previousOdometer;
    for (const RefuelRow &row : rows) {
        const QDate date = refuelDateFromText(row[kRefuelDate]);
        const std::optional<double> odometer = refuelFieldNumber(row[kRefuelOdometer]);
        const std::optional<double> quantity = refuelFieldNumber(row[kRefuelQuantity]);
        const std::optional<double> price = refuelFieldNumber(row[kRefuelPrice]);
        if (date.isValid()) {
            if (previousOdometer && odometer && quantity) {
                const double distance = *odometer - *previousOdometer;
                if (distance > 0) economy.consumption.push_back({date, *quantity * 100 / distance});
            }
            if (price && *price > 0) economy.price.push_back({date, *price});
        }
        // The next fill's distance runs from this odometer reading, whether
        // or not this row gave a point.
        previousOdometer = odometer;
    }
    return economy;
}
