#include "ui/ReadingPlacement.h"

#include "frame/TripReading.h"

#include <cmath>

namespace {

// Slots of the gauge table.
enum GaugeSlot {
    kOdometer = 1,
    kThermometer,
    kSpeedDial,
    kEngineSpeedDial,
    kConsumptionDial,
    kAverageDial,
    kPulseWidthDial,
    kAdvanceDial,
    kSpeedDigits,
    kEngineSpeedDigits,
};

// Live channels.
enum Channel { kSpeedChannel = 1, kEngineSpeedChannel, kPulseWidthChannel, kConsumptionChannel };

}  // namespace

void placeReading(const TripReading &r, ReadingPlacementTarget &target, bool standardView)
{
    const auto gauge = [&target](int slot, double value) {
        if (!std::isnan(value)) target.setGauge(slot, value);
    };
    const bool instruments = !standardView;
    if (instruments) gauge(kThermometer, r.coolantTemperature);

    target.appendCurvePoint(kEngineSpeedChannel, r.engineSpeed);
    if (instruments) {
        gauge(kEngineSpeedDial, r.engineSpeed * 0.001);
        gauge(kEngineSpeedDigits, r.engineSpeed);
        gauge(kAdvanceDial, r.ignitionAdvance);
    }

    target.appendCurvePoint(kPulseWidthChannel, r.injectionPulseWidth);
    if (instruments) gauge(kPulseWidthDial, r.injectionPulseWidth);

    target.appendCurvePoint(kConsumptionChannel, r.instantConsumption);
    if (instruments) gauge(kConsumptionDial, r.instantConsumption);

    target.appendCurvePoint(kSpeedChannel, r.vehicleSpeed);
    if (instruments) {
        gauge(kSpeedDial, r.vehicleSpeed);
        gauge(kSpeedDigits, r.vehicleSpeed);
    }

    gauge(kOdometer, r.distance);
    if (instruments) gauge(kAverageDial, r.averageConsumption);
}
