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

unsigned raw(std::string_view text, Field f)
{
    const FrameField &layout = frameField(f);
    return readField(text, layout.first, layout.digits);
}

double scaled(std::string_view text, Field f)
{
    return raw(text, f) * fieldScale(f);
}

// The one-byte forms keep only the second byte b of the field and give
// (256 - b) * 0.01.
double oneByteMagnitude(std::string_view text, Field f)
{
    return (256.0 - readField(text, frameField(f).first + 2, 2)) * kHundredth;
}

}  // namespace

TripReading decodeFrameText(std::string_view text)
{
    TripReading r;
    const FrameField &code = frameField(Field::FaultCode);
    r.faultCode =
        std::string(text.size() > code.first - 1 ? text.substr(code.first - 1, code.digits)
                                                 : std::string_view{});
    r.batteryVoltage = scaled(text, Field::BatteryVoltage);
    r.coolantTemperature = scaled(text, Field::CoolantTemperature);
    r.engineSpeed = static_cast<int>(raw(text, Field::EngineSpeed));

    const unsigned advance = raw(text, Field::IgnitionAdvance);
    r.ignitionAdvance = advance <= kOneByteFormThreshold
                            ? advance * fieldScale(Field::IgnitionAdvance)
                            : -oneByteMagnitude(text, Field::IgnitionAdvance);

    r.injectionPulseWidth = scaled(text, Field::InjectionPulseWidth);

    const unsigned consumption = raw(text, Field::InstantConsumption);
    r.consumptionPerHour = consumption > kOneByteFormThreshold;
    r.instantConsumption = r.consumptionPerHour
                               ? oneByteMagnitude(text, Field::InstantConsumption)
                               : consumption * fieldScale(Field::InstantConsumption);

    r.vehicleSpeed = static_cast<int>(raw(text, Field::VehicleSpeed));
    r.distance = scaled(text, Field::Distance);
    r.fuelUsed = scaled(text, Field::FuelUsed);
    r.averageConsumption = scaled(text, Field::AverageConsumption);
    const std::size_t clock = frameField(Field::Clock).first;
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
