#include "tripsim/Elm327.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tripsim {

namespace {

constexpr const char *kProtocolNames[] = {
    "AUTO",
    "SAE J1850 PWM",
    "SAE J1850 VPW",
    "ISO 9141-2",
    "ISO 14230-4 (KWP 5BAUD)",
    "ISO 14230-4 (KWP FAST)",
    "ISO 15765-4 (CAN 11/500)",
    "ISO 15765-4 (CAN 29/500)",
    "ISO 15765-4 (CAN 11/250)",
    "ISO 15765-4 (CAN 29/250)",
    "SAE J1939 (CAN 29/250)",
    "USER1 CAN (11* / 125)",
    "USER2 CAN (11* / 50)",
};
// The car speaks CAN 11-bit at 500 kbit/s.
constexpr char kCarProtocol = '6';
// A CAN frame carries 7 data bytes after its frame control byte; the first
// frame of a longer message 6 after two.
constexpr std::size_t kSingleFrameBytes = 7;
constexpr std::size_t kFirstFrameBytes = 6;
constexpr std::size_t kNextFrameBytes = 7;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int protocolIndex(char digit)
{
    return hexValue(digit);
}

std::string hex(unsigned value, int digits)
{
    char text[9];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

ElmReply Elm327::handle(std::string_view line)
{
    ElmReply reply;
    // Echo goes out as the characters arrive, under the setting of before.
    if (m_settings.echo) reply.echo = std::string(line) + eol();

    std::string command;
    for (const char c : line) {
        if (!std::isspace(static_cast<unsigned char>(c)) &&
            std::isprint(static_cast<unsigned char>(c)))
            command += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (command.empty()) command = m_last;
    std::vector<std::string> lines;
    if (command.empty()) {
        // Nothing to repeat: only the prompt.
        reply.text = ">";
        return reply;
    }
    m_last = command;
    if (command.rfind("AT", 0) == 0)
        lines = atCommand(std::string_view(command).substr(2), reply);
    else
        lines = request(command, reply);

    for (const std::string &l : lines) reply.text += l + eol();
    reply.text += eol() + ">";
    return reply;
}

std::vector<std::string> Elm327::atCommand(std::string_view c, ElmReply &reply)
{
    const auto onOff = [&](std::string_view name, bool &setting) {
        if (c.size() != name.size() + 1 || c.substr(0, name.size()) != name) return false;
        if (c.back() != '0' && c.back() != '1') return false;
        setting = c.back() == '1';
        return true;
    };
    if (c == "Z" || c == "WS") {
        m_settings = ElmSettings{};
        reply.wait = ElmWait::Reset;
        return {"", kBanner};
    }
    if (c == "D") {
        m_settings = ElmSettings{};
        return {"OK"};
    }
    if (onOff("E", m_settings.echo) || onOff("L", m_settings.linefeeds) ||
        onOff("S", m_settings.spaces) || onOff("H", m_settings.headers))
        return {"OK"};
    // ATSP h sets a protocol, ATSP A h (or 0) searches from h.
    if (c.size() >= 3 && c.substr(0, 2) == "SP") {
        std::string_view digit = c.substr(2);
        const bool automatic = digit.size() == 2 && digit[0] == 'A';
        if (automatic) digit.remove_prefix(1);
        if (digit.size() == 1 && protocolIndex(digit[0]) >= 0 && protocolIndex(digit[0]) <= 0xC) {
            m_settings.protocol = automatic ? '0' : digit[0];
            m_settings.found = false;
            return {"OK"};
        }
        return {"?"};
    }
    if (c == "RV") {
        char text[16];
        std::snprintf(text, sizeof text, "%.1fV", m_car.values().batteryVoltage);
        return {text};
    }
    if (c == "I") return {kBanner};
    if (c == "DP" || c == "DPN") {
        const bool automatic = m_settings.protocol == '0';
        const char shown = automatic && m_settings.found ? kCarProtocol : m_settings.protocol;
        if (c == "DPN") return {(automatic ? "A" : "") + std::string(1, shown)};
        std::string name = kProtocolNames[protocolIndex(shown)];
        if (automatic && m_settings.found) name = "AUTO, " + name;
        return {name};
    }
    return {"?"};
}

std::vector<std::string> Elm327::request(std::string_view hexText, ElmReply &reply)
{
    // Pairs of hex digits, at most 7 bytes; an odd last digit 1-F is the
    // number of answers to wait for.
    std::vector<std::uint8_t> bytes;
    std::size_t answersWanted = 0;
    for (std::size_t i = 0; i < hexText.size(); i += 2) {
        const int high = hexValue(hexText[i]);
        if (high < 0) return {"?"};
        if (i + 1 == hexText.size()) {
            answersWanted = static_cast<std::size_t>(high);
            break;
        }
        const int low = hexValue(hexText[i + 1]);
        if (low < 0) return {"?"};
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    if (bytes.empty() || bytes.size() > kSingleFrameBytes ||
        (hexText.size() % 2 && answersWanted == 0))
        return {"?"};

    reply.toCar = true;
    reply.wait = ElmWait::Car;
    const char protocol = m_settings.protocol;
    if (protocol == '0' && !m_settings.found) reply.searching = "SEARCHING..." + eol();
    if (protocol != '0' && protocol != kCarProtocol) {
        // Nothing answers on a bus the car does not have.
        const int index = protocolIndex(protocol);
        if (index <= 2) return {"NO DATA"};
        if (index <= 5) return {"BUS INIT: ...ERROR"};
        return {"CAN ERROR"};
    }
    if (!m_car.reachable()) {
        // Ignition off: every request fails, and an automatic search starts
        // over next time.
        m_settings.found = false;
        return {"UNABLE TO CONNECT"};
    }
    m_settings.found = true;
    std::vector<ObdMessage> answers = m_car.request(bytes);
    if (answersWanted > 0 && answers.size() >= answersWanted) {
        answers.resize(answersWanted);
        reply.wait = ElmWait::FirstAnswers;
    }
    if (answers.empty()) return {"NO DATA"};
    std::vector<std::string> lines;
    for (const ObdMessage &message : answers) appendMessage(lines, message);
    return lines;
}

std::string Elm327::bytesText(const std::uint8_t *bytes, std::size_t count) const
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && m_settings.spaces) text += ' ';
        text += hex(bytes[i], 2);
    }
    return text;
}

// One message as the adapter shows it. Up to 7 bytes go in one frame; longer
// ones in a first frame and consecutive frames (ISO 15765-2). With headers
// off, a long message is its length in three hex digits, then each frame's
// bytes after its index "0:", "1:"...; with headers on, every frame shows the
// CAN identifier and its frame control bytes. Consecutive frames show their
// padding.
void Elm327::appendMessage(std::vector<std::string> &lines, const ObdMessage &message) const
{
    const std::vector<std::uint8_t> &data = message.data;
    const std::string gap = m_settings.spaces ? " " : "";
    const std::string header = m_settings.headers ? hex(message.canId, 3) + gap : "";
    if (data.size() <= kSingleFrameBytes) {
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(data.size())};
        frame.insert(frame.end(), data.begin(), data.end());
        lines.push_back(m_settings.headers ? header + bytesText(frame.data(), frame.size())
                                           : bytesText(data.data(), data.size()));
        return;
    }
    std::vector<std::vector<std::uint8_t>> frames;
    frames.push_back({static_cast<std::uint8_t>(0x10 | data.size() >> 8),
                      static_cast<std::uint8_t>(data.size() & 0xFF)});
    frames.back().insert(frames.back().end(), data.begin(), data.begin() + kFirstFrameBytes);
    for (std::size_t at = kFirstFrameBytes, seq = 1; at < data.size();
         at += kNextFrameBytes, ++seq) {
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(0x20 | (seq & 0xF))};
        const std::size_t end = std::min(data.size(), at + kNextFrameBytes);
        frame.insert(frame.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(end));
        frame.resize(1 + kNextFrameBytes, 0x00);
        frames.push_back(std::move(frame));
    }
    if (m_settings.headers) {
        for (const auto &frame : frames)
            lines.push_back(header + bytesText(frame.data(), frame.size()));
        return;
    }
    lines.push_back(hex(static_cast<unsigned>(data.size()), 3));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::size_t skip = i == 0 ? 2 : 1;  // the frame control bytes
        lines.push_back(hex(static_cast<unsigned>(i % 16), 1) + ":" + gap +
                        bytesText(frames[i].data() + skip, frames[i].size() - skip));
    }
}

}  // namespace tripsim
