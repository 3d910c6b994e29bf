#include "tripsim/Frame.h"

#include <algorithm>
#include <cmath>

namespace tripsim {

namespace {

// Highest two-byte value a receiver reads as a number; above it only the
// second byte counts (the one-byte forms).
constexpr long kTwoByteLimit = 10000;
constexpr long kOneByteLimit = 256;

long roundToSteps(double value, double step)
{
    return std::lround(value / step);
}

void put16(Frame &f, int offset, long raw)
{
    const auto v = static_cast<std::uint16_t>(raw);
    f[offset] = static_cast<std::uint8_t>(v >> 8);
    f[offset + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

void putTwoByte(Frame &f, int offset, double value, double step)
{
    put16(f, offset, std::clamp(roundToSteps(value, step), 0L, kTwoByteLimit));
}

// The one-byte form: FF, then b = 256 - magnitude in hundredths.
void putOneByte(Frame &f, int offset, double magnitude)
{
    const long hundredths = std::clamp(roundToSteps(magnitude, 0.01), 1L, kOneByteLimit);
    f[offset] = 0xFF;
    f[offset + 1] = static_cast<std::uint8_t>(kOneByteLimit - hundredths);
}

// Counters wrap like the trip computer's own: only the low 16 bits are sent.
void putWrapping(Frame &f, int offset, double value, double step)
{
    put16(f, offset, static_cast<long>(std::llround(std::max(value, 0.0) / step) & 0xFFFF));
}

std::uint8_t byteOf(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Frame encodeFrame(const Readings &r)
{
    Frame f{};
    f[0] = 0xFF;
    f[1] = 0xFE;
    put16(f, 2, r.faultCode);
    put16(f, 4, std::clamp(roundToSteps(r.batteryVoltage, 0.001), 0L, 0xFFFFL));
    putTwoByte(f, 6, r.coolantTemperature, 0.1);
    put16(f, 8, std::clamp(std::lround(r.engineSpeed), 0L, 0xFFFFL));
    // An advance that rounds to 0.00 has no negative form: it goes out as 0.
    if (roundToSteps(r.ignitionAdvance, 0.01) < 0)
        putOneByte(f, 10, -r.ignitionAdvance);
    else
        putTwoByte(f, 10, r.ignitionAdvance, 0.01);
    putTwoByte(f, 12, r.injectionPulseWidth, 0.01);
    if (r.consumptionPerHour)
        putOneByte(f, 14, r.consumption);
    else
        putTwoByte(f, 14, r.consumption, 0.01);
    f[16] = byteOf(r.vehicleSpeed);
    putWrapping(f, 17, r.distance, 0.1);
    putWrapping(f, 19, r.fuelUsed, 0.01);
    putTwoByte(f, 21, r.averageConsumption, 0.01);
    f[23] = byteOf(r.clockHour);
    f[24] = byteOf(r.clockMinute);
    f[27] = kEndMarker;
    return f;
}

void appendHex(std::string &out, const std::uint8_t *bytes, std::size_t count)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::size_t at = out.size();
    out.resize(at + 2 * count);
    char *p = out.data() + at;
    for (std::size_t i = 0; i < count; ++i) {
        *p++ = digits[bytes[i] >> 4];
        *p++ = digits[bytes[i] & 0x0F];
    }
}

std::string frameText(const Frame &frame)
{
    std::string text;
    text.reserve(kFrameTextLength);
    appendHex(text, frame.data(), frame.size());
    return text;
}

void appendDataLine(std::string &out, const Frame &frame)
{
    appendHex(out, frame.data(), frame.size());
    out += "\r\n";
}

}  // namespace tripsim
