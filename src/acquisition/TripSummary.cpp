#include "acquisition/TripSummary.h"

#include "common/NumberText.h"

#include <cmath>

namespace {
QString labelText(const char16_t *prefix, double value, const char *unit)
{
    // A fuel its source could not give is said to be missing, never 0.
    if (std::isnan(value)) return QString::fromUtf16(prefix) + QStringLiteral("--");
    return QString::fromUtf16(prefix) + numberText(roundTo2(value)) + QLatin1String(unit);
}
// Whether the label shows 0 for @p value; decided without the rounding
// (which writes the digits) unless it is close to the half.
bool showsZero(double value)
{
    const double magnitude = value < 0 ? -value : value;
    if (magnitude >= 0.006) return false;
    if (magnitude < 0.004) return true;
    return roundTo2(value) == 0;
}

}  // namespace

void refreshTripSummary(TripSummary &trip, double distanceShown, double fuelShown,
                        double startDistance, double startFuel)
{
    trip.distance = distanceShown - startDistance;
    trip.fuel = fuelShown - startFuel;
    if (std::isnan(trip.fuel)) {
        trip.average = trip.fuel;
        return;
    }
    // A difference that shows as 0 keeps the division from running.
    if (showsZero(trip.distance) || showsZero(trip.fuel)) return;
    trip.average = trip.fuel / trip.distance * 100.0;
}

TripSummaryLabels tripSummaryLabels(const TripSummary &trip)
{
    return {labelText(u"里程：  ", trip.distance, " km"), labelText(u"油量：  ", trip.fuel, " L"),
            labelText(u"平均油耗：  ", trip.average, " L/100km")};
}
