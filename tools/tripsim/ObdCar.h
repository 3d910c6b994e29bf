#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tripsim {

/// CAN identifiers of the controllers' answers (11-bit, ISO 15765-4).
inline constexpr std::uint16_t kEngineControllerId = 0x7E8;
inline constexpr std::uint16_t kSecondControllerId = 0x7E9;

/// The parameters of service 01 the simulated engine controller can give.
inline constexpr std::uint8_t kEncodablePids[] = {0x01, 0x05, 0x0C, 0x0D, 0x0E,
                                                  0x10, 0x31, 0x42, 0x5E};
/// What it supports by default: no fuel rate (5E), so a reader must estimate
/// the consumption from the air mass (10).
inline const std::set<std::uint8_t> kDefaultPids = {0x0C, 0x0D, 0x05, 0x0E, 0x10, 0x42, 0x31};

/// Petrol's stoichiometric air/fuel mass ratio and density (kg/L): the air
/// mass the controller reports is the one that burns the model's fuel.
inline constexpr double kAirFuelRatio = 14.7;
inline constexpr double kPetrolKgPerLitre = 0.745;

/// What the car's sensors read now.
struct CarValues {
    double engineSpeed = 0;     ///< r/min
    double vehicleSpeed = 0;    ///< km/h
    double coolant = 20;        ///< degrees
    double advance = 0;         ///< degrees before top dead centre
    double batteryVoltage = 0;  ///< V
    double fuelRate = 0;        ///< L/h
    double distance = 0;        ///< km the car has run (a running count)
};

/// One controller's answer to a request: the service byte + 0x40 first.
struct ObdMessage {
    std::uint16_t canId = kEngineControllerId;
    std::vector<std::uint8_t> data;
    bool operator==(const ObdMessage &) const = default;
};

/// A diagnostic trouble code as its two bytes: "P0133" is 0x0133, "C0123"
/// 0x4123, "B1234" 0x9234, "U0100" 0xC100. Nothing for a malformed text.
std::optional<std::uint16_t> parseTroubleCode(std::string_view text);
std::string troubleCodeText(std::uint16_t code);

/// Real OBD-II codes of the program's fault tables that the simulated car
/// draws its stored and pending codes from.
const std::vector<std::uint16_t> &simulatedTroubleCodes();

/// The car behind the adapter's socket: an engine controller (7E8) that
/// answers services 01 (the supported parameters), 03/07 (stored and pending
/// codes), 04 (clear) and 09 (VIN), and a second controller (7E9) that also
/// answers 01 00 and the vehicle speed, as a gearbox controller does.
class ObdCar {
public:
    /// @p pids: the engine controller's supported parameters of service 01
    /// (from kEncodablePids); 00, 20 and 40 are answered as they chain.
    explicit ObdCar(std::set<std::uint8_t> pids = kDefaultPids);

    void setValues(const CarValues &values) { m_values = values; }
    const CarValues &values() const { return m_values; }

    /// Ignition off: no controller answers at all.
    void setReachable(bool reachable) { m_reachable = reachable; }
    bool reachable() const { return m_reachable; }

    void setStoredCodes(std::vector<std::uint16_t> codes) { m_stored = std::move(codes); }
    void setPendingCodes(std::vector<std::uint16_t> codes) { m_pending = std::move(codes); }
    const std::vector<std::uint16_t> &storedCodes() const { return m_stored; }
    const std::vector<std::uint16_t> &pendingCodes() const { return m_pending; }
    /// Distance since the codes were last cleared (01 31) starts at @p km.
    void setDistanceSinceClear(double km) { m_distanceAtClear = m_values.distance - km; }

    static constexpr const char *kVin = "LSVAB4BR3KN123456";

    /// The answers to one request (service byte first), engine controller
    /// first; none when no controller answers (the adapter says NO DATA).
    std::vector<ObdMessage> request(const std::vector<std::uint8_t> &bytes);

private:
    std::optional<std::vector<std::uint8_t>> engineAnswer(const std::vector<std::uint8_t> &bytes);
    bool appendPid(std::vector<std::uint8_t> &out, std::uint8_t pid) const;
    bool supports(std::uint8_t pid) const;

    std::set<std::uint8_t> m_pids;
    CarValues m_values;
    bool m_reachable = true;
    std::vector<std::uint16_t> m_stored;
    std::vector<std::uint16_t> m_pending;
    double m_distanceAtClear = 0;
    bool m_monitorsIncomplete = false;
};

}  // namespace tripsim
