#include "acquisition/FrameDecoder.h"

#include "acquisition/AcquisitionSink.h"
#include "acquisition/FrameLayout.h"
#include "acquisition/FrameText.h"
#include "common/SharedState.h"

namespace {

constexpr double kHundredth = 0.01;
constexpr unsigned kOneByteFormThreshold = 10000;

// Reads the hexadecimal number at text positions [first, first + count) of the
// frame text, positions counted from 1. Missing or non-hex characters make the
// field 0.
unsigned readField(std::string_view text, size_t first, size_t count)
{
    const size_t begin = first - 1;
    if (text.size() < begin + count) return 0;
    const long value = parseHexDigits(text.data() + begin, count);
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// The field's layout is a constant here, so each read compiles to the
// digits of that one field.
template <Field F>
unsigned raw(std::string_view text)
{
    constexpr FrameField layout = frameField(F);
    return readField(text, layout.first, layout.digits);
}

template <Field F>
double scaled(std::string_view text)
{
    return raw<F>(text) * fieldScale(F);
}

// The one-byte forms keep only the second byte b of the field and give
// (256 - b) * 0.01.
template <Field F>
double oneByteMagnitude(std::string_view text)
{
    return (256.0 - readField(text, frameField(F).first + 2, 2)) * kHundredth;
}

}  // namespace

TripReading decodeFrameText(std::string_view text)
{
    TripReading r;
    constexpr FrameField code = frameField(Field::FaultCode);
    r.faultCode =
        std::string(text.size() > code.first - 1 ? text.substr(code.first - 1, code.digits)
                                                 : std::string_view{});
    r.batteryVoltage = scaled<Field::BatteryVoltage>(text);
    r.coolantTemperature = scaled<Field::CoolantTemperature>(text);
    r.engineSpeed = static_cast<int>(raw<Field::EngineSpeed>(text));

    const unsigned advance = raw<Field::IgnitionAdvance>(text);
    r.ignitionAdvance = advance <= kOneByteFormThreshold
                            ? advance * fieldScale(Field::IgnitionAdvance)
                            : -oneByteMagnitude<Field::IgnitionAdvance>(text);

    r.injectionPulseWidth = scaled<Field::InjectionPulseWidth>(text);

    const unsigned consumption = raw<Field::InstantConsumption>(text);
    r.consumptionPerHour = consumption > kOneByteFormThreshold;
    r.instantConsumption = r.consumptionPerHour
                               ? oneByteMagnitude<Field::InstantConsumption>(text)
                               : consumption * fieldScale(Field::InstantConsumption);

    r.vehicleSpeed = static_cast<int>(raw<Field::VehicleSpeed>(text));
    r.distance = scaled<Field::Distance>(text);
    r.fuelUsed = scaled<Field::FuelUsed>(text);
    r.averageConsumption = scaled<Field::AverageConsumption>(text);
    constexpr std::size_t clock = frameField(Field::Clock).first;
    r.clockHour = static_cast<int>(readField(text, clock, 2));
    r.clockMinute = static_cast<int>(readField(text, clock + 2, 2));
    return r;
}

void decodeFrame(FrameAssembly &frame, AcquisitionSink &sink)
{
    const TripReading reading = decodeFrameText(frame.currentText);
    sink.publishReading(reading);
    frame.currentText.clear();
}
