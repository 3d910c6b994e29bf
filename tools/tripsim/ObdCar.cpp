#include "tripsim/ObdCar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace tripsim {

namespace {

constexpr std::string_view kCodeLetters = "PCBU";
// A request of service 01 may ask for up to six parameters at once.
constexpr std::size_t kMaxPidsPerRequest = 6;
// The second controller gives the vehicle speed only.
const std::set<std::uint8_t> kSecondControllerPids = {0x0D};

std::uint16_t clampRaw(double value, double max)
{
    return static_cast<std::uint16_t>(std::clamp(std::round(value), 0.0, max));
}

void appendWord(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// The parameter is given, or it is 00, or 20/40/... with a parameter beyond
// it: the chain of supported-parameter requests leads to every block.
bool inSet(const std::set<std::uint8_t> &pids, std::uint8_t pid)
{
    if (pid % 0x20 != 0) return pids.count(pid) > 0;
    return pid == 0 || (!pids.empty() && *pids.rbegin() > pid);
}

// The four bytes of 01 00/20/40: bit 7 of the first byte is base + 1, bit 0
// of the last is base + 0x20 (the next block is there).
void appendBitmap(std::vector<std::uint8_t> &out, const std::set<std::uint8_t> &pids,
                  std::uint8_t base)
{
    std::uint8_t bytes[4] = {};
    for (int i = 0; i < 32; ++i) {
        const int pid = base + 1 + i;
        if (pid <= 0xFF && inSet(pids, static_cast<std::uint8_t>(pid)))
            bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    }
    out.insert(out.end(), bytes, bytes + 4);
}

// Answers service 01 for a controller with these parameters: each asked-for
// parameter it has, with its value; nothing when it has none of them.
template <typename Encode>
std::optional<std::vector<std::uint8_t>> serviceOne(const std::set<std::uint8_t> &pids,
                                                    const std::vector<std::uint8_t> &request,
                                                    Encode encode)
{
    if (request.size() < 2 || request.size() > 1 + kMaxPidsPerRequest) return std::nullopt;
    std::vector<std::uint8_t> answer{0x41};
    for (std::size_t i = 1; i < request.size(); ++i) {
        const std::uint8_t pid = request[i];
        if (!inSet(pids, pid)) continue;
        answer.push_back(pid);
        if (pid % 0x20 == 0)
            appendBitmap(answer, pids, pid);
        else
            encode(answer, pid);
    }
    if (answer.size() == 1) return std::nullopt;
    return answer;
}

}  // namespace

std::optional<std::uint16_t> parseTroubleCode(std::string_view text)
{
    if (text.size() != 5) return std::nullopt;
    const auto letter =
        kCodeLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
    if (letter == std::string_view::npos || text[1] < '0' || text[1] > '3') return std::nullopt;
    auto code =
        static_cast<std::uint16_t>(letter << 14 | static_cast<unsigned>(text[1] - '0') << 12);
    for (int i = 2; i < 5; ++i) {
        const int c = std::toupper(static_cast<unsigned char>(text[i]));
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        code = static_cast<std::uint16_t>(code | digit << (4 * (4 - i)));
    }
    return code;
}

std::string troubleCodeText(std::uint16_t code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(1, kCodeLetters[code >> 14]);
    text += static_cast<char>('0' + (code >> 12 & 3));
    for (int shift = 8; shift >= 0; shift -= 4) text += kHex[code >> shift & 0xF];
    return text;
}

const std::vector<std::uint16_t> &simulatedTroubleCodes()
{
    // Oxygen sensor, misfires, mixture, catalyst, evaporative system,
    // thermostat, lost communication: codes a petrol car commonly stores.
    static const std::vector<std::uint16_t> codes = {0x0133, 0x0301, 0x0171, 0x0420, 0x0442,
                                                     0x0128, 0x0300, 0x0455, 0x2187, 0xC100};
    return codes;
}

ObdCar::ObdCar(std::set<std::uint8_t> pids) : m_pids(std::move(pids)) {}

bool ObdCar::supports(std::uint8_t pid) const
{
    return inSet(m_pids, pid);
}

// The standard's scalings: 0C (256A+B)/4 r/min, 0D A km/h, 05 A-40 degrees,
// 0E A/2-64 degrees, 10 (256A+B)/100 g/s, 42 (256A+B)/1000 V, 5E (256A+B)/20
// L/h, 31 256A+B km, 01 the warning lamp and code count, then the readiness
// bytes.
bool ObdCar::appendPid(std::vector<std::uint8_t> &out, std::uint8_t pid) const
{
    const CarValues &v = m_values;
    switch (pid) {
        case 0x01: {
            const auto count =
                static_cast<std::uint8_t>(std::min<std::size_t>(m_stored.size(), 0x7F));
            out.push_back(static_cast<std::uint8_t>((m_stored.empty() ? 0 : 0x80) | count));
            // Spark ignition; misfire, fuel and component monitors complete;
            // catalyst, evaporative system and oxygen sensor monitors, which
            // a clear of the codes sets back to incomplete.
            out.insert(out.end(), {0x07, 0x65,
                                   m_monitorsIncomplete ? std::uint8_t{0x65} : std::uint8_t{0x00}});
            return true;
        }
        case 0x05:
            out.push_back(static_cast<std::uint8_t>(clampRaw(v.coolant + 40, 255)));
            return true;
        case 0x0C:
            appendWord(out, clampRaw(v.engineSpeed * 4, 65535));
            return true;
        case 0x0D:
            out.push_back(static_cast<std::uint8_t>(clampRaw(v.vehicleSpeed, 255)));
            return true;
        case 0x0E:
            out.push_back(static_cast<std::uint8_t>(clampRaw((v.advance + 64) * 2, 255)));
            return true;
        case 0x10: {
            // The air that burns the fuel at the stoichiometric ratio; with
            // the fuel cut on overrun the model burns none, so this is 0 too.
            const double fuelGramsPerSecond = v.fuelRate * kPetrolKgPerLitre * 1000 / 3600;
            appendWord(out, clampRaw(fuelGramsPerSecond * kAirFuelRatio * 100, 65535));
            return true;
        }
        case 0x31:
            appendWord(out, clampRaw(v.distance - m_distanceAtClear, 65535));
            return true;
        case 0x42:
            appendWord(out, clampRaw(v.batteryVoltage * 1000, 65535));
            return true;
        case 0x5E:
            appendWord(out, clampRaw(v.fuelRate * 20, 65535));
            return true;
        default:
            return false;
    }
}

std::optional<std::vector<std::uint8_t>> ObdCar::engineAnswer(
    const std::vector<std::uint8_t> &bytes)
{
    const std::uint8_t service = bytes[0];
    if (service == 0x01) {
        return serviceOne(m_pids, bytes, [this](std::vector<std::uint8_t> &out, std::uint8_t pid) {
            appendPid(out, pid);
        });
    }
    if ((service == 0x03 || service == 0x07) && bytes.size() == 1) {
        const auto &codes = service == 0x03 ? m_stored : m_pending;
        std::vector<std::uint8_t> answer{static_cast<std::uint8_t>(service + 0x40),
                                         static_cast<std::uint8_t>(codes.size())};
        for (std::uint16_t code : codes) appendWord(answer, code);
        return answer;
    }
    if (service == 0x04 && bytes.size() == 1) {
        // Clearing also resets the readiness monitors and the distance count.
        m_stored.clear();
        m_pending.clear();
        m_distanceAtClear = m_values.distance;
        m_monitorsIncomplete = true;
        return std::vector<std::uint8_t>{0x44};
    }
    if (service == 0x09 && bytes.size() == 2) {
        if (bytes[1] == 0x00) return std::vector<std::uint8_t>{0x49, 0x00, 0x40, 0x00, 0x00, 0x00};
        if (bytes[1] == 0x02) {
            std::vector<std::uint8_t> answer{0x49, 0x02, 0x01};
            answer.insert(answer.end(), kVin, kVin + std::strlen(kVin));
            return answer;
        }
    }
    return std::nullopt;
}

std::vector<ObdMessage> ObdCar::request(const std::vector<std::uint8_t> &bytes)
{
    std::vector<ObdMessage> answers;
    if (!m_reachable || bytes.empty()) return answers;
    if (auto engine = engineAnswer(bytes))
        answers.push_back({kEngineControllerId, std::move(*engine)});
    if (bytes[0] == 0x01) {
        auto second = serviceOne(kSecondControllerPids, bytes,
                                 [this](std::vector<std::uint8_t> &out, std::uint8_t pid) {
                                     if (pid == 0x0D) appendPid(out, pid);
                                 });
        if (second) answers.push_back({kSecondControllerId, std::move(*second)});
    }
    return answers;
}

}  // namespace tripsim
