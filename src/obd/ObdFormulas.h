#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>

// The standard parameters of service 01 this program reads, and what their
// data bytes A, B mean.

namespace obd {

inline constexpr std::uint8_t kEngineSpeed = 0x0C;      ///< r/min: (256A + B) / 4
inline constexpr std::uint8_t kVehicleSpeed = 0x0D;     ///< km/h: A
inline constexpr std::uint8_t kCoolant = 0x05;          ///< degrees C: A - 40
inline constexpr std::uint8_t kAdvance = 0x0E;          ///< degrees before TDC: A / 2 - 64
inline constexpr std::uint8_t kModuleVoltage = 0x42;    ///< V: (256A + B) / 1000
inline constexpr std::uint8_t kFuelRate = 0x5E;         ///< L/h: (256A + B) / 20
inline constexpr std::uint8_t kAirMass = 0x10;          ///< g/s: (256A + B) / 100
inline constexpr std::uint8_t kDistanceCleared = 0x31;  ///< km since codes cleared: 256A + B

/// Petrol burnt at the stoichiometric air/fuel ratio: the fuel rate an air
/// mass flow stands for when the car gives no fuel rate of its own.
inline constexpr double kStoichiometricAirFuel = 14.7;  ///< kg of air per kg of petrol
inline constexpr double kPetrolDensity = 0.745;         ///< kg/L

/// The value of parameter @p pid from its data bytes (after "41 pid"); none
/// for a parameter not listed above or too few bytes.
std::optional<double> parameterValue(std::uint8_t pid, std::span<const std::uint8_t> data);

/// L/h of petrol burnt with @p gramsPerSecond of air at the stoichiometric
/// ratio.
double fuelRateFromAirMass(double gramsPerSecond);

/// The voltage in the answer to AT RV ("12.6V", "12.6 V"); none for other text.
std::optional<double> batteryVoltageText(std::string_view text);

/// Adds the parameters a support bitmap (the answer to 01 00, 01 20, 01 40)
/// names to @p supported: bit 7 of A is parameter @p base + 1, bit 0 of D
/// parameter @p base + 32.
void addSupported(std::set<std::uint8_t> &supported, std::uint8_t base,
                  std::span<const std::uint8_t> bitmap);

}  // namespace obd
