#include "acquisition/FrameDecoder.h"

#include "acquisition/AcquisitionSink.h"
#include "acquisition/FrameText.h"
#include "common/SharedState.h"

namespace {

// Scale factors are multiplied, not divided: that is how the trip computer's
// values have always been computed, and what recorded data was shown as.
constexpr double kMilli = 0.001;
constexpr double kTenth = 0.1;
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

// The one-byte forms keep only the second byte b of the field and give
// (256 - b) * 0.01.
double oneByteMagnitude(std::string_view text, size_t secondBytePosition)
{
    return (256.0 - readField(text, secondBytePosition, 2)) * kHundredth;
}

}  // namespace

TripReading decodeFrameText(std::string_view text)
{
    TripReading r;
    r.faultCode = std::string(text.size() > 4 ? text.substr(4, 4) : std::string_view{});
    r.batteryVoltage = readField(text, 9, 4) * kMilli;
    r.coolantTemperature = readField(text, 13, 4) * kTenth;
    r.engineSpeed = static_cast<int>(readField(text, 17, 4));

    const unsigned advance = readField(text, 21, 4);
    r.ignitionAdvance =
        advance <= kOneByteFormThreshold ? advance * kHundredth : -oneByteMagnitude(text, 23);

    r.injectionPulseWidth = readField(text, 25, 4) * kHundredth;

    const unsigned consumption = readField(text, 29, 4);
    r.consumptionPerHour = consumption > kOneByteFormThreshold;
    r.instantConsumption =
        r.consumptionPerHour ? oneByteMagnitude(text, 31) : consumption * kHundredth;

    r.vehicleSpeed = static_cast<int>(readField(text, 33, 2));
    r.distance = readField(text, 35, 4) * kTenth;
    r.fuelUsed = readField(text, 39, 4) * kHundredth;
    r.averageConsumption = readField(text, 43, 4) * kHundredth;
    r.clockHour = static_cast<int>(readField(text, 47, 2));
    r.clockMinute = static_cast<int>(readField(text, 49, 2));
    return r;
}

void decodeFrame(FrameAssembly &frame, AcquisitionSink &sink)
{
    const TripReading reading = decodeFrameText(frame.currentText);
    sink.publishReading(reading);
    frame.currentText.clear();
}
