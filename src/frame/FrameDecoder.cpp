#include "frame/FrameDecoder.h"

#include "frame/FrameFields.h"
#include "frame/FrameLayout.h"
#include "frame/FrameText.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kHundredth = 0.01;
static_assert(frameField(Field::IgnitionAdvance).decimals == 2 &&
                  frameField(Field::InstantConsumption).decimals == 2,
              "the advance and the consumption count hundredths in both forms");
constexpr unsigned kOneByteFormThreshold = 10000;

// The one-byte forms keep only the second byte b of the field: a magnitude
// of (256 - b) hundredths.
template <Field F>
unsigned oneByteMagnitude(std::string_view text)
{
    return 256u - readFrameDigits(text, frameField(F).first + 2, 2);
}

}  // namespace

RawReading decodeFrameRaw(std::string_view text)
{
    RawReading r;
    r.faultCode = faultCodeOfFrame(text);
    r.batteryVoltage = rawField<Field::BatteryVoltage>(text);
    r.coolantTemperature = rawField<Field::CoolantTemperature>(text);
    r.engineSpeed = rawField<Field::EngineSpeed>(text);

    const unsigned advance = rawField<Field::IgnitionAdvance>(text);
    r.advanceNegative =
        advance > kOneByteFormThreshold && !isNotGivenRaw(Field::IgnitionAdvance, advance);
    r.ignitionAdvance =
        r.advanceNegative ? oneByteMagnitude<Field::IgnitionAdvance>(text) : advance;

    r.injectionPulseWidth = rawField<Field::InjectionPulseWidth>(text);

    const unsigned consumption = rawField<Field::InstantConsumption>(text);
    r.consumptionPerHour = consumption > kOneByteFormThreshold &&
                           !isNotGivenRaw(Field::InstantConsumption, consumption);
    r.instantConsumption =
        r.consumptionPerHour ? oneByteMagnitude<Field::InstantConsumption>(text) : consumption;

    r.vehicleSpeed = rawField<Field::VehicleSpeed>(text);
    r.distance = rawField<Field::Distance>(text);
    r.fuelUsed = rawField<Field::FuelUsed>(text);
    r.averageConsumption = rawField<Field::AverageConsumption>(text);
    constexpr std::size_t clock = frameField(Field::Clock).first;
    r.clockHour = static_cast<int>(readFrameDigits(text, clock, 2));
    r.clockMinute = static_cast<int>(readFrameDigits(text, clock + 2, 2));
    const auto mark = [&r](Field f, unsigned value) {
        if (isNotGivenRaw(f, value)) r.notGiven |= 1u << static_cast<int>(f);
    };
    mark(Field::BatteryVoltage, r.batteryVoltage);
    mark(Field::CoolantTemperature, r.coolantTemperature);
    mark(Field::IgnitionAdvance, advance);
    mark(Field::InjectionPulseWidth, r.injectionPulseWidth);
    mark(Field::InstantConsumption, consumption);
    mark(Field::FuelUsed, r.fuelUsed);
    mark(Field::AverageConsumption, r.averageConsumption);
    return r;
}

bool isWholeFrame(std::string_view text)
{
    if (text.size() != std::size_t(kFrameTextLength) || !text.starts_with(kFrameStartText) ||
        !text.ends_with("FD"))
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return hexDigitValue(c) >= 0; });
}

bool holdsStartMarkerAgain(std::string_view text)
{
    // The advance and the consumption read FF FE in their one-byte forms
    // (-0.02 degrees, 0.02 L/h): there the bytes are a value, not a marker.
    constexpr std::size_t advance = frameField(Field::IgnitionAdvance).first - 1;
    constexpr std::size_t consumption = frameField(Field::InstantConsumption).first - 1;
    for (std::size_t at = 2; at + 4 <= text.size(); at += 2)
        if (at != advance && at != consumption && text.substr(at, 4) == kFrameStartText)
            return true;
    return false;
}

FrameFacts frameFacts(std::string_view text, const RawReading &raw)
{
    FrameFacts facts;
    facts.whole = isWholeFrame(text);
    facts.startMarkerAgain = facts.whole && holdsStartMarkerAgain(text);
    facts.clockHour = raw.clockHour;
    facts.clockMinute = raw.clockMinute;
    facts.distance = raw.distance;
    facts.fuel = raw.fuelUsed;
    return facts;
}

TripReading decodeFrameText(std::string_view text)
{
    return readingOf(decodeFrameRaw(text));
}

TripReading readingOf(const RawReading &raw)
{
    auto scaled = [](Field f, unsigned value) { return value * fieldScale(f); };
    TripReading r;
    r.faultCode = std::string(raw.faultCode.view());
    r.batteryVoltage = scaled(Field::BatteryVoltage, raw.batteryVoltage);
    r.coolantTemperature = scaled(Field::CoolantTemperature, raw.coolantTemperature);
    r.engineSpeed = static_cast<int>(raw.engineSpeed);
    // Both forms of the advance and the consumption count hundredths.
    const double advance = raw.ignitionAdvance * kHundredth;
    r.ignitionAdvance = raw.advanceNegative ? -advance : advance;
    r.injectionPulseWidth = scaled(Field::InjectionPulseWidth, raw.injectionPulseWidth);
    r.consumptionPerHour = raw.consumptionPerHour;
    r.instantConsumption = raw.instantConsumption * kHundredth;
    r.vehicleSpeed = static_cast<int>(raw.vehicleSpeed);
    r.distance = scaled(Field::Distance, raw.distance);
    r.fuelUsed = scaled(Field::FuelUsed, raw.fuelUsed);
    r.averageConsumption = scaled(Field::AverageConsumption, raw.averageConsumption);
    r.clockHour = raw.clockHour;
    r.clockMinute = raw.clockMinute;
    if (raw.notGiven != 0) {
        constexpr double missing = std::numeric_limits<double>::quiet_NaN();
        if (!raw.given(Field::BatteryVoltage)) r.batteryVoltage = missing;
        if (!raw.given(Field::CoolantTemperature)) r.coolantTemperature = missing;
        if (!raw.given(Field::IgnitionAdvance)) r.ignitionAdvance = missing;
        if (!raw.given(Field::InjectionPulseWidth)) r.injectionPulseWidth = missing;
        if (!raw.given(Field::InstantConsumption)) r.instantConsumption = missing;
        if (!raw.given(Field::FuelUsed)) r.fuelUsed = missing;
        if (!raw.given(Field::AverageConsumption)) r.averageConsumption = missing;
    }
    return r;
}

std::optional<TripReading> decodeFrame(std::string_view frameText, FrameCheck &check,
                                       double receivedAt)
{
    const RawReading raw = decodeFrameRaw(frameText);
    if (check.check(frameFacts(frameText, raw), receivedAt) != FrameVerdict::Taken) return {};
    return readingOf(raw);
}
