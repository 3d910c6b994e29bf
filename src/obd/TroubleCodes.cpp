#include "obd/TroubleCodes.h"

#include "frame/FaultCodeField.h"
#include "frame/FrameText.h"

#include <algorithm>

namespace {

constexpr std::size_t kVinLength = 17;
// A legacy bus's answer line: the service byte and three code pairs.
constexpr std::size_t kLegacyLineBytes = 7;

}  // namespace

std::string troubleCodeText(std::uint8_t high, std::uint8_t low)
{
    if (high == 0 && low == 0) return "P0000";  // a frame's field reads 0000 as no code
    std::string field;
    appendHexByte(field, high);
    appendHexByte(field, low);
    return std::string(faultCodeOf(field, true).view());
}

std::string faultFieldOf(const std::string &code)
{
    static constexpr std::string_view letters = "PCBU";
    if (code.size() != 5) return "0000";
    const auto letter = letters.find(code[0]);
    const int digit = code[1] - '0';
    if (letter == std::string_view::npos || digit < 0 || digit > 3) return "0000";
    const int first = static_cast<int>(letter) * 4 + digit;
    static constexpr char hex[] = "0123456789ABCDEF";
    return std::string(1, hex[first]) + code.substr(2);
}

std::optional<std::vector<std::string>> troubleCodes(const ElmAnswer &answer, std::uint8_t service)
{
    if (answer.status == ElmStatus::NoData) return std::vector<std::string>{};
    const std::uint8_t response = service + 0x40;
    std::vector<const ObdMessage *> messages;
    for (const ObdMessage &m : answer.messages)
        if (!m.bytes.empty() && m.bytes[0] == response) messages.push_back(&m);
    if (messages.empty()) return std::nullopt;
    // The engine controller's codes first.
    const ObdMessage *engine = chosenMessage(answer, {response});
    std::stable_partition(messages.begin(), messages.end(), [&](const ObdMessage *m) {
        return !engine->ecu.empty() && m->ecu == engine->ecu;
    });

    std::vector<std::string> codes;
    for (const ObdMessage *m : messages) {
        const auto &b = m->bytes;
        // A CAN answer counts its pairs (an even length in all); a legacy
        // line always holds three pairs.
        const bool legacy = !m->can && b.size() == kLegacyLineBytes;
        std::size_t first = legacy ? 1 : 2;
        std::size_t pairs = legacy ? 3 : (b.size() >= 2 ? b[1] : 0);
        pairs = std::min(pairs, (b.size() - std::min(first, b.size())) / 2);
        for (std::size_t i = 0; i < pairs; ++i) {
            const std::uint8_t high = b[first + 2 * i];
            const std::uint8_t low = b[first + 2 * i + 1];
            if (high == 0 && low == 0) continue;
            const std::string code = troubleCodeText(high, low);
            if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
        }
    }
    return codes;
}

std::optional<std::string> vehicleId(const ElmAnswer &answer)
{
    std::vector<const ObdMessage *> parts;
    for (const ObdMessage &m : answer.messages)
        if (m.bytes.size() >= 3 && m.bytes[0] == 0x49 && m.bytes[1] == 0x02) parts.push_back(&m);
    if (parts.empty()) return std::nullopt;
    std::vector<std::uint8_t> data;
    const ObdMessage *whole = chosenMessage(answer, {0x49, 0x02});
    if (whole->bytes.size() > kLegacyLineBytes) {
        // One ISO-TP message: 49 02, the count of items, the characters.
        data.assign(whole->bytes.begin() + 3, whole->bytes.end());
    } else {
        // Legacy lines: 49 02, the line's number, four characters each.
        std::stable_sort(parts.begin(), parts.end(), [](const ObdMessage *a, const ObdMessage *b) {
            return a->bytes[2] < b->bytes[2];
        });
        for (const ObdMessage *m : parts)
            data.insert(data.end(), m->bytes.begin() + 3, m->bytes.end());
    }
    std::string vin;
    for (const std::uint8_t c : data)
        if (c > 0x20 && c < 0x7F) vin += static_cast<char>(c);
    if (vin.size() < kVinLength) return std::nullopt;
    return vin.substr(vin.size() - kVinLength);
}
