#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tripsim {

inline constexpr int kFrameBytes = 28;
inline constexpr int kFrameTextLength = 2 * kFrameBytes;
inline constexpr std::uint8_t kEndMarker = 0xFD;

/// One frame as the trip computer sends it: FF FE, the fields, 00 00, FD.
using Frame = std::array<std::uint8_t, kFrameBytes>;

/// What the trip computer reports, in physical units, before encoding.
struct Readings {
    std::uint16_t faultCode = 0;      ///< shown as four hex digits: 0x12A4 is "12A4"
    double batteryVoltage = 0;        ///< V
    double coolantTemperature = 0;    ///< degrees
    double engineSpeed = 0;           ///< r/min
    double ignitionAdvance = 0;       ///< degrees; below zero it goes out in the one-byte form
    double injectionPulseWidth = 0;   ///< ms
    double consumption = 0;           ///< L/100km, or L/h when consumptionPerHour
    bool consumptionPerHour = false;  ///< send in the one-byte L/h form (at most 2.56 L/h)
    double vehicleSpeed = 0;          ///< km/h
    double distance = 0;              ///< km; the field wraps after 6553.5 km
    double fuelUsed = 0;              ///< L; the field wraps after 655.35 L
    double averageConsumption = 0;    ///< L/100km
    int clockHour = 0;
    int clockMinute = 0;
};

/// Encodes the readings, rounding each to its field's step and keeping it in
/// the field's range: two-byte values at most 10000 (above that a receiver
/// reads the one-byte form), one-byte magnitudes 0.01 to 2.56.
Frame encodeFrame(const Readings &readings);

/// Appends the bytes as upper-case hexadecimal digits, two per byte.
void appendHex(std::string &out, const std::uint8_t *bytes, std::size_t count);

/// The 56 hexadecimal digits of a frame.
std::string frameText(const Frame &frame);

/// Appends the frame as a line of the program's data files: its 56 digits
/// and CR LF, 58 bytes.
void appendDataLine(std::string &out, const Frame &frame);

}  // namespace tripsim
