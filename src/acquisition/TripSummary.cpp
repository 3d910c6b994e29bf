#include "acquisition/TripSummary.h"

#include "acquisition/LiveFields.h"
#include "app/SharedState.h"
#include "common/NumberText.h"

namespace {
const QString kDistancePrefix = QStringLiteral("里程：  ");
const QString kFuelPrefix = QStringLiteral("油量：  ");
const QString kAveragePrefix = QStringLiteral("平均油耗：  ");
const QString kNoDistance = QStringLiteral("里程：  0 km");
const QString kNoFuel = QStringLiteral("油量：  0 L");
}  // namespace

TripSummaryLabels initialTripSummary()
{
    return {kNoDistance, kNoFuel, QStringLiteral("平均油耗：  0 L/km")};
}

void refreshTripSummary(const SharedState &state, const LiveFields &fields,
                        TripSummaryLabels &labels)
{
    const double distance = numberFromText(fields.text(Field::Distance)) - state.tripStartDistance;
    labels.distance = kDistancePrefix + numberText(roundTo2(distance)) + QStringLiteral(" km");
    const double fuel = numberFromText(fields.text(Field::FuelUsed)) - state.tripStartFuel;
    labels.fuel = kFuelPrefix + numberText(roundTo2(fuel)) + QStringLiteral(" L");

    // A difference that shows as 0 keeps the division from running.
    if (labels.distance == kNoDistance || labels.fuel == kNoFuel) return;
    const double average = fuel / distance * 100.0;
    labels.average = kAveragePrefix + numberText(roundTo2(average)) + QStringLiteral(" L/km");
}
