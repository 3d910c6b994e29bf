/*
 * Turns raw adapter data into physical values and sets of parameter numbers. The functions keep no
 * state of their own, and a reading that is too short or malformed gives no value instead of a
 * guess.
 */
#include "obd/ObdFormulas.h"

#include <charconv>

namespace obd {

namespace {

// Needs two bytes, which parameterValue() checks before each call. 1A F8 gives 6904, an engine
// speed of 1726 r/min.
double word(std::span<const std::uint8_t> d)
{
    return 256.0 * d[0] + d[1];
}

}  // namespace

std::optional<double> parameterValue(std::uint8_t pid, std::span<const std::uint8_t> d)
{
    const bool one = !d.empty();
    const bool two = d.size() >= 2;
    switch (pid) {
        case kEngineSpeed:
            if (two) return word(d) / 4;
            break;
        case kVehicleSpeed:
            if (one) return d[0];
            break;
        case kCoolant:
            if (one) return d[0] - 40.0;
            break;
        case kAdvance:
            if (one) return d[0] / 2.0 - 64;
            break;
        case kModuleVoltage:
            if (two) return word(d) / 1000;
            break;
        case kFuelRate:
            if (two) return word(d) / 20;
            break;
        case kAirMass:
            if (two) return word(d) / 100;
            break;
        case kDistanceCleared:
            if (two) return word(d);
            break;
        default:
            break;
    }
    return std::nullopt;
}

double fuelRateFromAirMass(double gramsPerSecond)
{
    const double petrolGramsPerSecond = gramsPerSecond / kStoichiometricAirFuel;
    // Seconds become hours and kg/L becomes g/L: 3 g/s of air is 0.204 g/s of petrol, about 0.99
    // L/h.
    return petrolGramsPerSecond * 3600 / (kPetrolDensity * 1000);
}

std::optional<double> batteryVoltageText(std::string_view text)
{
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t from = at;
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) ++at;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + at, value);
    // The whole run of digits and points has to be one number: "12.6.1V" stops at the second point
    // and gives none.
    if (at == from || error != std::errc() || end != text.data() + at) return std::nullopt;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size() || (text[at] != 'V' && text[at] != 'v')) return std::nullopt;
    return value;
}

void addSupported(std::set<std::uint8_t> &supported, std::uint8_t base,
                  std::span<const std::uint8_t> bitmap)
{
    // A second byte of 08 with base 0 gives 0 + 8 + 4 + 1 = 13, the vehicle speed (0D). Parameters
    // are only added, so the bitmaps of several messages join.
    for (std::size_t byte = 0; byte < 4 && byte < bitmap.size(); ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (bitmap[byte] & (0x80 >> bit))
                supported.insert(static_cast<std::uint8_t>(base + byte * 8 + bit + 1));
}

}  // namespace obd
