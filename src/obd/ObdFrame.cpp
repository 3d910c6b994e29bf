#include "obd/ObdFrame.h"

#include "frame/FaultCodeField.h"
#include "frame/FrameLayout.h"
#include "frame/FrameText.h"
#include "obd/TroubleCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest number a two-byte field holds other than a missing value.
constexpr double kMaxWord = 0xFFFE;
// Above this a two-byte advance or consumption reads as the one-byte form.
constexpr double kMaxTwoByteForm = 9999;
constexpr double kMaxOneByteMagnitude = 255;
// Below this speed the car stands: consumption per hour, not per 100 km.
constexpr double kMovingKmPerHour = 1;

unsigned rounded(double value, double scale, double max)
{
    return static_cast<unsigned>(std::lround(std::clamp(value * scale, 0.0, max)));
}

void appendWord(std::string &out, unsigned value)
{
    appendHexByte(out, static_cast<std::uint8_t>(value >> 8));
    appendHexByte(out, static_cast<std::uint8_t>(value & 0xFF));
}

// A value of @p field, @p decimals after the point, or the field's
// not-given mark.
void appendField(std::string &out, Field field, std::optional<double> value)
{
    if (!value) {
        appendWord(out, notGivenRaw(field));
        return;
    }
    appendWord(out, rounded(*value, std::pow(10, frameField(field).decimals), kMaxWord));
}

// The one-byte form "FF" + b of a magnitude of (256 - b) hundredths, for a
// negative advance and for a consumption per hour. Only 0.01 to 2.55 fit.
void appendOneByteForm(std::string &out, double magnitude)
{
    const unsigned hundredths = rounded(magnitude, 100, kMaxOneByteMagnitude);
    if (hundredths == 0) {
        appendWord(out, 0);
        return;
    }
    appendHexByte(out, 0xFF);
    appendHexByte(out, static_cast<std::uint8_t>(256 - hundredths));
}

}  // namespace

std::string encodeFrame(const ObdCycleValues &v)
{
    std::string out(kFrameStartText);
    out += faultFieldOf(v.faultCode);
    appendField(out, Field::BatteryVoltage, v.voltage);
    // The field holds no sign: a coolant below 0 degrees reads as 0.
    appendField(out, Field::CoolantTemperature, v.coolant);
    appendWord(out, rounded(v.engineSpeed, 1, kMaxWord));
    if (!v.advance)
        appendWord(out, notGivenRaw(Field::IgnitionAdvance));
    else if (*v.advance < 0)
        appendOneByteForm(out, -*v.advance);  // down to -2.55 degrees only
    else
        appendWord(out, rounded(*v.advance, 100, kMaxTwoByteForm));
    appendWord(out, notGivenRaw(Field::InjectionPulseWidth));  // no standard parameter
    if (!v.fuelRate)
        appendWord(out, notGivenRaw(Field::InstantConsumption));
    else if (v.vehicleSpeed >= kMovingKmPerHour)
        appendWord(out, rounded(*v.fuelRate / v.vehicleSpeed * 100, 100, kMaxTwoByteForm));
    else
        appendOneByteForm(out, *v.fuelRate);  // L/h while standing, up to 2.55
    appendHexByte(out, static_cast<std::uint8_t>(rounded(v.vehicleSpeed, 1, 255)));
    appendWord(out, rounded(v.distance, 10, kMaxWord));
    appendField(out, Field::FuelUsed, v.fuelUsed);
    if (!v.fuelUsed) {
        appendWord(out, notGivenRaw(Field::AverageConsumption));
    } else {
        const double average = v.distance > 0 ? *v.fuelUsed / v.distance * 100 : 0;
        appendWord(out, rounded(average, 100, kMaxTwoByteForm));
    }
    // The clock is one byte each for the hour and the minute, as the trip
    // computer sends it (14:05 is "0E05").
    appendHexByte(out, static_cast<std::uint8_t>(std::clamp(v.clockHour, 0, 23)));
    appendHexByte(out, static_cast<std::uint8_t>(std::clamp(v.clockMinute, 0, 59)));
    // The two bytes the trip computer leaves unused say that the fault field
    // holds a standard code's bytes.
    out.resize(kSourceMarkFirst - 1, '0');
    out += kAdapterSourceMark;
    appendHexByte(out, kFrameEndByte);
    return out;
}

void TripIntegrator::add(double now, double vehicleSpeed, std::optional<double> fuelRate)
{
    if (m_haveLast && now > m_lastTime) {
        const double hours = (now - m_lastTime) / 3600;
        m_distance += (m_lastSpeed + vehicleSpeed) / 2 * hours;
        if (fuelRate && m_lastFuelRate) m_fuel += (*m_lastFuelRate + *fuelRate) / 2 * hours;
    }
    m_haveLast = true;
    m_lastTime = now;
    m_lastSpeed = vehicleSpeed;
    m_lastFuelRate = fuelRate;
}
