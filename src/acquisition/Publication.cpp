#include "acquisition/Publication.h"

#include "acquisition/LiveFields.h"
#include "common/NumberText.h"
#include "frame/ReadingText.h"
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

// What a field not given by its source shows: a dash, never a number.
const QString kNotGivenText = QStringLiteral("--");

QString valueText(double value)
{
    return std::isnan(value) ? kNotGivenText : numberText(value);
}

}  // namespace

void publishValues(LiveFields &fields, const TripReading &r, PublicationTarget &target,
                   bool standardView)
{
    const QString code = QString::fromLatin1(r.faultCode);
    if (code != fields.text(Field::FaultCode)) {
        fields.setText(Field::FaultCode, code);
        target.faultCodeChanged(code);
    }
    const bool standard = standardView;
    // A value the source did not give leaves its gauge where it stands; the
    // number field says it is missing.
    const auto gauge = [&target](int slot, double value) {
        if (!std::isnan(value)) target.setGauge(slot, value);
    };
    if (!standard) gauge(kThermometer, r.coolantTemperature);

    target.appendCurvePoint(kEngineSpeedChannel, r.engineSpeed);
    if (!standard) {
        gauge(kEngineSpeedDial, r.engineSpeed * 0.001);
        gauge(kEngineSpeedDigits, r.engineSpeed);
    }
    if (!standard) gauge(kAdvanceDial, r.ignitionAdvance);

    target.appendCurvePoint(kPulseWidthChannel, r.injectionPulseWidth);
    if (!standard) gauge(kPulseWidthDial, r.injectionPulseWidth);

    fields.consumptionUnit = r.consumptionPerHour ? kUnitPerHour : kUnitPer100Km;
    target.appendCurvePoint(kConsumptionChannel, r.instantConsumption);
    if (!standard) gauge(kConsumptionDial, r.instantConsumption);

    target.appendCurvePoint(kSpeedChannel, r.vehicleSpeed);
    if (!standard) {
        gauge(kSpeedDial, r.vehicleSpeed);
        gauge(kSpeedDigits, r.vehicleSpeed);
    }

    fields.distanceShown = shownNumber(r.distance);
    gauge(kOdometer, r.distance);
    fields.fuelShown = shownNumber(r.fuelUsed);

    if (!standard) gauge(kAverageDial, r.averageConsumption);
}

void formatFields(LiveFields &fields, const TripReading &r)
{
    fields.setText(Field::BatteryVoltage, valueText(r.batteryVoltage));
    fields.setText(Field::CoolantTemperature, valueText(r.coolantTemperature));
    fields.setText(Field::EngineSpeed, QString::number(r.engineSpeed));
    fields.setText(Field::IgnitionAdvance, valueText(r.ignitionAdvance));
    fields.setText(Field::InjectionPulseWidth, valueText(r.injectionPulseWidth));
    fields.setText(Field::InstantConsumption, valueText(r.instantConsumption));
    fields.setText(Field::VehicleSpeed, QString::number(r.vehicleSpeed));
    fields.setText(Field::Distance, numberText(r.distance));
    fields.setText(Field::FuelUsed, valueText(r.fuelUsed));
    fields.setText(Field::AverageConsumption, valueText(r.averageConsumption));
    fields.setText(Field::Clock, clockText(r.clockHour, r.clockMinute));
}
