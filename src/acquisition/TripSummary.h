#pragma once

#include <QString>

/// Texts of the three trip labels.
struct TripSummaryLabels {
    QString distance;
    QString fuel;
    QString average;

    bool operator==(const TripSummaryLabels &) const = default;
};

/// The current trip as numbers: recomputed for every line added to the
/// receive text, written as label texts only when the labels are shown.
struct TripSummary {
    double distance = 0;  ///< km since the trip's start
    double fuel = 0;      ///< L since the trip's start
    double average = 0;   ///< L/100km, the last one computed

    bool operator==(const TripSummary &) const = default;
};

/// Recomputes the trip from the numbers the distance and fuel fields show
/// and the trip's start values. The average keeps its value while the
/// distance or the fuel difference shows as 0 (rounded to 2 decimals). A
/// fuel its source could not give (NaN) makes the fuel and the average NaN,
/// which the labels show as "--".
void refreshTripSummary(TripSummary &trip, double distanceShown, double fuelShown,
                        double startDistance, double startFuel);

/// The labels' texts: each number rounded to 2 decimals. A summary of
/// nothing gives the texts a reset writes.
TripSummaryLabels tripSummaryLabels(const TripSummary &trip);
