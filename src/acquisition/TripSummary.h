#pragma once

#include <QString>

struct LiveFields;
struct SharedState;

/// Texts of the three trip labels.
struct TripSummaryLabels {
    QString distance;
    QString fuel;
    QString average;

    bool operator==(const TripSummaryLabels &) const = default;
};

/// The labels' texts before anything was measured; a reset writes them.
TripSummaryLabels initialTripSummary();

/// Recomputes the trip labels from the distance and fuel fields and the
/// trip's start values. The average keeps its text while the distance or
/// the fuel difference shows as 0.
void refreshTripSummary(const SharedState &state, const LiveFields &fields,
                        TripSummaryLabels &labels);
