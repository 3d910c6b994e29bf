/*
 * Decides what each poll cycle asks and keeps the values between cycles. After reset(), a cycle is
 * nextCycle(), then take() for the answers, then finishCycle(), which adds the cycle to the trip
 * and returns the values. usable() governs the choice: a parameter that take() has dropped is left
 * out of later cycles until the next reset().
 */
#include "obd/ObdPolling.h"

#include "obd/ObdFormulas.h"

namespace {

// The adapter's own voltage reading, for cars without parameter 42.
constexpr std::uint8_t kAdapterVoltage = 0;
// NO DATA this often in a row: the car does not give the parameter after all.
constexpr int kMissesToDrop = 3;

std::string commandOf(std::uint8_t pid)
{
    if (pid == kAdapterVoltage) return "ATRV";
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string("01") + hex[pid >> 4] + hex[pid & 0x0F];
}

}  // namespace

void ObdPolling::reset(const std::set<std::uint8_t> &supported)
{
    m_supported = supported;
    // The 0 cannot clash with a real parameter, as a support bitmap starts at base + 1.
    m_supported.insert(kAdapterVoltage);  // every adapter reads its supply
    m_misses.clear();
    m_dropped.clear();
    m_firstCycle = true;
    m_slowTurn = 0;
    m_values = {};
    m_trip = {};
}

bool ObdPolling::usable(std::uint8_t pid) const
{
    return m_supported.contains(pid) && !m_dropped.contains(pid);
}

// Only one source is asked per cycle; the air mass serves when the fuel rate is unsupported or
// dropped.
std::optional<std::uint8_t> ObdPolling::fuelSource() const
{
    if (usable(obd::kFuelRate)) return obd::kFuelRate;
    if (usable(obd::kAirMass)) return obd::kAirMass;
    return std::nullopt;
}

// Wider than one cycle: both fuel parameters and both voltage sources can be in the set, though
// nextCycle() asks at most one of each.
std::set<std::uint8_t> ObdPolling::polled() const
{
    std::set<std::uint8_t> out;
    for (const std::uint8_t pid :
         {obd::kEngineSpeed, obd::kVehicleSpeed, obd::kFuelRate, obd::kAirMass, obd::kCoolant,
          obd::kAdvance, obd::kModuleVoltage, kAdapterVoltage})
        if (usable(pid)) out.insert(pid);
    return out;
}

std::vector<ObdPolling::Request> ObdPolling::nextCycle()
{
    std::vector<std::uint8_t> pids;
    for (const std::uint8_t pid : {obd::kEngineSpeed, obd::kVehicleSpeed})
        if (usable(pid)) pids.push_back(pid);
    if (const auto fuel = fuelSource()) pids.push_back(*fuel);

    std::vector<std::uint8_t> slow;
    for (const std::uint8_t pid : {obd::kCoolant, obd::kAdvance})
        if (usable(pid)) slow.push_back(pid);
    if (usable(obd::kModuleVoltage))
        slow.push_back(obd::kModuleVoltage);
    else if (usable(kAdapterVoltage))
        slow.push_back(kAdapterVoltage);
    // Asking all the slow ones at the start spares the first frame the wait for their turns.
    if (m_firstCycle) {
        pids.insert(pids.end(), slow.begin(), slow.end());
    } else if (!slow.empty()) {
        // With coolant, advance and a voltage usable, each is asked every third cycle. The modulo
        // is taken at use because the list can shrink when a parameter is dropped.
        pids.push_back(slow[m_slowTurn % slow.size()]);
        ++m_slowTurn;
    }
    m_firstCycle = false;

    std::vector<Request> out;
    for (const std::uint8_t pid : pids) out.push_back({pid, commandOf(pid)});
    return out;
}

void ObdPolling::setValue(std::uint8_t pid, std::optional<double> value)
{
    switch (pid) {
        case obd::kEngineSpeed:
            // The two speeds have no not-given state, so a dropped one reads as 0.
            m_values.engineSpeed = value.value_or(0);
            break;
        case obd::kVehicleSpeed:
            m_values.vehicleSpeed = value.value_or(0);
            break;
        case obd::kFuelRate:
            m_values.fuelRate = value;
            break;
        case obd::kAirMass:
            m_values.fuelRate =
                value ? std::optional(obd::fuelRateFromAirMass(*value)) : std::nullopt;
            break;
        case obd::kCoolant:
            m_values.coolant = value;
            break;
        case obd::kAdvance:
            m_values.advance = value;
            break;
        case obd::kModuleVoltage:
        case kAdapterVoltage:
            m_values.voltage = value;
            break;
        default:
            break;
    }
}

void ObdPolling::take(const Request &request, const std::optional<ElmAnswer> &answer)
{
    // A timeout or a damaged answer leaves the last value standing for this
    // cycle; only the car's own "no such value" counts against a parameter.
    if (!answer) return;
    std::optional<double> value;
    if (request.pid == kAdapterVoltage) {
        for (const std::string &line : answer->textLines)
            if (!value) value = obd::batteryVoltageText(line);
    } else if (const auto data = currentData(*answer, request.pid)) {
        value = obd::parameterValue(request.pid, *data);
    }
    if (value) {
        // A value restarts the count, so only misses without a value between them add up.
        m_misses[request.pid] = 0;
        setValue(request.pid, value);
        return;
    }
    // Data or text without the wanted value is a miss too, while bus and CAN errors neither add to
    // the count nor reset it. Two misses keep the old value; the third drops the parameter and
    // clears it.
    const bool refused = answer->status == ElmStatus::NoData ||
                         answer->status == ElmStatus::Unknown ||
                         answer->status == ElmStatus::Data || answer->status == ElmStatus::Text;
    if (refused && ++m_misses[request.pid] >= kMissesToDrop) {
        m_dropped.insert(request.pid);
        setValue(request.pid, std::nullopt);
        // The fuel rate falls back on the air mass where the car gives it.
    }
}

ObdCycleValues ObdPolling::finishCycle(double now)
{
    if (!fuelSource()) m_values.fuelRate.reset();
    // Has to come before the totals are read. At a steady 60 km/h, two cycles 1 s apart add 60 /
    // 3600 = 0.017 km.
    m_trip.add(now, m_values.vehicleSpeed, m_values.fuelRate);
    m_values.distance = m_trip.distance();
    // Without a fuel parameter the fuel used is unknown, never 0.
    if (fuelSource())
        m_values.fuelUsed = m_trip.fuel();
    else
        m_values.fuelUsed.reset();
    return m_values;
}
