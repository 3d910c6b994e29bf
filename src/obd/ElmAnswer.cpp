#include "obd/ElmAnswer.h"

#include "frame/FrameText.h"

#include <algorithm>
#include <map>

namespace {

// An answer grows without a prompt only from garbage (a wrong baud rate, a
// line fault): keep its tail, enough for any real answer.
constexpr std::size_t kMaxPending = 8192;

std::string upperTrimmed(std::string_view line)
{
    std::string out;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) continue;  // control bytes and line noise
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string withoutSpaces(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ') out += c;
    return out;
}

bool allHex(std::string_view s)
{
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return hexDigitValue(c) >= 0; });
}

std::vector<std::uint8_t> bytesOf(std::string_view hex)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(parseHexDigits(hex.data() + i, 2)));
    return out;
}

std::string hexOf(std::uint8_t byte)
{
    std::string out;
    appendHexByte(out, byte);
    return out;
}

// What a line that is not data says; nullopt for a line that is no status.
// Search progress reads as Empty: it is dropped.
std::optional<ElmStatus> statusOf(std::string_view line)
{
    using enum ElmStatus;
    if (line.starts_with("SEARCHING")) return Empty;
    if (line.starts_with("BUS INIT"))
        return line.find("ERROR") != std::string_view::npos ? UnableToConnect : Empty;
    if (line == "OK") return Ok;
    if (line == "NO DATA" || line == "NODATA") return NoData;
    if (line == "?") return Unknown;
    if (line == "STOPPED") return Stopped;
    if (line.starts_with("UNABLE TO CONNECT")) return UnableToConnect;
    if (line.starts_with("CAN ERROR")) return CanError;
    if (line.starts_with("BUFFER FULL")) return BufferFull;
    if (line.find("<DATA ERROR") != std::string_view::npos ||
        line.find("<RX ERROR") != std::string_view::npos || line == "DATA ERROR")
        return DataError;
    if (line.starts_with("BUS ERROR") || line.starts_with("BUS BUSY") ||
        line.starts_with("FB ERROR"))
        return BusError;
    if (line.ends_with("ERROR") || line.starts_with("ERR") || line == "ACT ALERT" ||
        line == "LV RESET")
        return Error;
    return std::nullopt;
}

// Assembles the lines of one answer into messages.
class MessageAssembler {
public:
    explicit MessageAssembler(std::optional<std::uint8_t> response) : m_response(response) {}

    // False when the line is no data at all.
    bool add(std::string_view line)
    {
        const std::string s = withoutSpaces(line);
        if (s.size() >= 3 && s[1] == ':' && hexDigitValue(s[0]) >= 0) {
            const std::string_view payload = std::string_view(s).substr(2);
            if (!payload.empty() && (!allHex(payload) || payload.size() % 2)) return false;
            addNumbered(hexDigitValue(s[0]), bytesOf(payload));
            return true;
        }
        if (!allHex(s)) return false;
        if (s.size() == 3) {  // the byte count of a headerless ISO-TP answer
            finishNumbered();
            startNumbered();
            m_numberedLength = static_cast<std::size_t>(parseHexDigits(s.data(), 3));
            return true;
        }
        const auto spaceAt = line.find(' ');
        const bool header11 = s.size() % 2 == 1 && s.size() >= 5 &&
                              (spaceAt == std::string_view::npos || spaceAt == 3);
        if (header11) {
            addCanFrame(s.substr(0, 3), bytesOf(std::string_view(s).substr(3)));
            return true;
        }
        if (s.size() % 2) return false;
        std::vector<std::uint8_t> b = bytesOf(s);
        if (b.size() >= 5 && b[0] == 0x18 && b[1] == 0xDA) {  // a 29-bit CAN header
            const std::string ecu = hexOf(b[0]) + hexOf(b[1]) + hexOf(b[2]) + hexOf(b[3]);
            addCanFrame(ecu, {b.begin() + 4, b.end()});
            return true;
        }
        if (m_response && b.size() >= 5 && b[0] != *m_response && b[3] == *m_response) {
            // A legacy bus's header: priority, target, sender; a checksum last.
            m_messages.push_back({hexOf(b[2]), {b.begin() + 3, b.end() - 1}, false});
            return true;
        }
        m_messages.push_back({{}, std::move(b), false});
        return true;
    }

    std::vector<ObdMessage> finish()
    {
        finishNumbered();
        for (auto &[ecu, partial] : m_partial) m_messages.push_back(std::move(partial.message));
        m_partial.clear();
        return std::move(m_messages);
    }

private:
    struct Partial {
        ObdMessage message;
        std::size_t length = 0;
    };

    void addNumbered(int index, const std::vector<std::uint8_t> &payload)
    {
        // A new first frame without a count line starts another message.
        if (index == 0 && m_haveNumbered && !m_numbered.bytes.empty()) finishNumbered();
        if (!m_haveNumbered) startNumbered();
        m_numbered.bytes.insert(m_numbered.bytes.end(), payload.begin(), payload.end());
    }

    void startNumbered()
    {
        m_haveNumbered = true;
        m_numbered = ObdMessage{};
        m_numbered.can = true;
        m_numberedLength = 0;
    }

    void finishNumbered()
    {
        if (!m_haveNumbered) return;
        if (m_numberedLength > 0 && m_numbered.bytes.size() > m_numberedLength)
            m_numbered.bytes.resize(m_numberedLength);  // padding of the last frame
        if (!m_numbered.bytes.empty()) m_messages.push_back(std::move(m_numbered));
        m_haveNumbered = false;
        m_numberedLength = 0;
    }

    // One CAN frame with its header: the ISO-TP byte first.
    void addCanFrame(const std::string &ecu, const std::vector<std::uint8_t> &frame)
    {
        if (frame.empty()) return;
        const std::uint8_t pci = frame[0];
        switch (pci >> 4) {
            case 0: {  // a single frame
                const std::size_t n = std::min<std::size_t>(pci & 0x0F, frame.size() - 1);
                m_messages.push_back({ecu, {frame.begin() + 1, frame.begin() + 1 + n}, true});
                break;
            }
            case 1: {  // the first of several
                if (frame.size() < 2) return;
                if (auto it = m_partial.find(ecu); it != m_partial.end()) {
                    m_messages.push_back(std::move(it->second.message));
                    m_partial.erase(it);
                }
                Partial p{{ecu, {frame.begin() + 2, frame.end()}, true},
                          static_cast<std::size_t>(((pci & 0x0F) << 8) | frame[1])};
                m_partial[ecu] = std::move(p);
                completeIfWhole(ecu);
                break;
            }
            case 2: {  // a consecutive frame
                const auto it = m_partial.find(ecu);
                if (it == m_partial.end()) return;
                auto &bytes = it->second.message.bytes;
                bytes.insert(bytes.end(), frame.begin() + 1, frame.end());
                completeIfWhole(ecu);
                break;
            }
            default:  // flow control and the like: nothing of the answer
                break;
        }
    }

    void completeIfWhole(const std::string &ecu)
    {
        auto it = m_partial.find(ecu);
        if (it->second.message.bytes.size() < it->second.length) return;
        it->second.message.bytes.resize(it->second.length);
        m_messages.push_back(std::move(it->second.message));
        m_partial.erase(it);
    }

    std::optional<std::uint8_t> m_response;
    std::vector<ObdMessage> m_messages;
    std::map<std::string, Partial> m_partial;
    bool m_haveNumbered = false;
    ObdMessage m_numbered;
    std::size_t m_numberedLength = 0;
};

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from <= text.size()) {
        const auto end = text.find_first_of("\r\n", from);
        const std::string line =
            upperTrimmed(text.substr(from, end == std::string_view::npos ? end : end - from));
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
    return lines;
}

}  // namespace

void ElmAnswerReader::push(std::string_view bytes)
{
    for (const char c : bytes)
        if (c != '\0') m_pending += c;
    // Keep the tail, prompt included, of what grows without end.
    const auto prompt = m_pending.rfind('>');
    if (m_pending.size() > kMaxPending && (prompt == std::string::npos || prompt < kMaxPending / 2))
        m_pending.erase(0, m_pending.size() - kMaxPending / 2);
}

std::optional<std::string> ElmAnswerReader::take()
{
    const auto prompt = m_pending.find('>');
    if (prompt == std::string::npos) return std::nullopt;
    std::string answer = m_pending.substr(0, prompt);
    m_pending.erase(0, prompt + 1);
    return answer;
}

ElmAnswer parseAnswer(std::string_view text, std::string_view command)
{
    const std::string sent = withoutSpaces(upperTrimmed(command));
    std::optional<std::uint8_t> response;
    if (sent.size() >= 2 && allHex(sent))
        response = static_cast<std::uint8_t>(parseHexDigits(sent.data(), 2) + 0x40);

    ElmAnswer answer;
    std::optional<ElmStatus> status;
    bool ok = false;
    MessageAssembler assembler(response);
    std::vector<std::string> lines = splitLines(text);
    // The echo of the command comes first while echo is on.
    if (!lines.empty() && withoutSpaces(lines.front()) == sent) lines.erase(lines.begin());
    for (const std::string &line : lines) {
        if (const auto s = statusOf(line)) {
            if (*s == ElmStatus::Ok)
                ok = true;
            else if (*s != ElmStatus::Empty && !status)
                status = s;
            continue;
        }
        if (!response || !assembler.add(line)) answer.textLines.push_back(line);
    }
    answer.messages = assembler.finish();
    if (!answer.messages.empty())
        answer.status = ElmStatus::Data;
    else if (status)
        answer.status = *status;
    else if (ok)
        answer.status = ElmStatus::Ok;
    else if (!answer.textLines.empty())
        answer.status = ElmStatus::Text;
    return answer;
}

const ObdMessage *chosenMessage(const ElmAnswer &answer, const std::vector<std::uint8_t> &prefix)
{
    const ObdMessage *first = nullptr;
    const ObdMessage *lowestEngineRange = nullptr;
    for (const ObdMessage &m : answer.messages) {
        if (m.bytes.size() < prefix.size() ||
            !std::equal(prefix.begin(), prefix.end(), m.bytes.begin()))
            continue;
        if (m.ecu == "7E8" || m.ecu == "18DAF110") return &m;
        if (!first) first = &m;
        const bool engineRange = (m.ecu.size() == 3 && m.ecu.starts_with("7E")) ||
                                 (m.ecu.size() == 8 && m.ecu.starts_with("18DAF1"));
        if (engineRange && (!lowestEngineRange || m.ecu < lowestEngineRange->ecu))
            lowestEngineRange = &m;
    }
    return lowestEngineRange ? lowestEngineRange : first;
}

std::optional<std::vector<std::uint8_t>> currentData(const ElmAnswer &answer, std::uint8_t pid)
{
    const ObdMessage *m = chosenMessage(answer, {0x41, pid});
    if (!m) return std::nullopt;
    return std::vector<std::uint8_t>(m->bytes.begin() + 2, m->bytes.end());
}
