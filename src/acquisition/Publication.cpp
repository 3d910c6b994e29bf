#include "acquisition/Publication.h"

#include "acquisition/LiveFields.h"
#include "common/NumberText.h"
#include "frame/ReadingText.h"
#include "frame/TripReading.h"

#include <cmath>

namespace {

// What a field not given by its source shows: a dash, never a number.
const QString kNotGivenText = QStringLiteral("--");

QString valueText(double value)
{
    return std::isnan(value) ? kNotGivenText : numberText(value);
}

}  // namespace

void publishValues(LiveFields &fields, const TripReading &r, PublicationTarget &target)
{
    const QString code = QString::fromLatin1(r.faultCode);
    if (code != fields.text(Field::FaultCode)) {
        fields.setText(Field::FaultCode, code);
        target.faultCodeChanged(code);
    }
    fields.consumptionUnit = r.consumptionPerHour ? kUnitPerHour : kUnitPer100Km;
    fields.distanceShown = shownNumber(r.distance);
    fields.fuelShown = shownNumber(r.fuelUsed);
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
