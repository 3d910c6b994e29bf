#pragma once

#include "refuel/RefuelRecords.h"

#include <QDate>

#include <vector>

// The points of the refuelling page's economy chart, from the list's rows.

struct EconomyPoint {
    QDate date;
    double value = 0;

    bool operator==(const EconomyPoint &) const = default;
};

struct RefuelEconomy {
    /// Litres per 100 km of each fill after the first: its quantity over the
    /// distance since the fill before (the tank filled up both times). A fill
    /// with no distance driven, or with an odometer lower than the fill
    /// before, has no point.
    std::vector<EconomyPoint> consumption;
    /// Price per litre of every fill whose price is entered (above 0).
    std::vector<EconomyPoint> price;

    bool operator==(const RefuelEconomy &) const = default;
};

/// The economy of @p rows (ascending dates, as the list holds them). Rows
/// whose date cannot be read, or whose numbers are not numbers, give no
/// point.
RefuelEconomy computeRefuelEconomy(const std::vector<RefuelRow> &rows);
