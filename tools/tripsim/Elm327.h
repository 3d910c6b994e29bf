#pragma once

#include "tripsim/ObdCar.h"

#include <string>
#include <string_view>
#include <vector>

namespace tripsim {

/// The adapter's settings; a reset (ATZ, ATWS, ATD) restores these values.
struct ElmSettings {
    bool echo = true;
    bool linefeeds = false;  ///< CR LF instead of CR after each line
    bool spaces = true;      ///< a space between bytes
    bool headers = false;    ///< CAN identifier and frame control byte shown
    char protocol = '0';     ///< ATSP digit: '0' automatic, '1' to 'C' fixed
    bool found = false;      ///< the automatic search found the car's protocol
};

/// How long the adapter takes before its answer goes out.
enum class ElmWait {
    Command,       ///< an AT command: at once
    Reset,         ///< ATZ: the adapter restarts
    Car,           ///< a request: the car's answer time and the wait for more answers
    FirstAnswers,  ///< a request that ends once the answers it counts came in (010C1)
};

/// The adapter's answer to one command line.
struct ElmReply {
    std::string echo;       ///< the command as received, when echo is on
    std::string searching;  ///< "SEARCHING..." before a protocol search, else empty
    std::string text;       ///< the answer's lines, a blank line and the prompt ">"
    ElmWait wait = ElmWait::Command;
    bool toCar = false;  ///< a request went to the car

    std::string all() const { return echo + searching + text; }
};

/// The command interpreter of an ELM327-compatible adapter in front of an
/// ObdCar on CAN 11-bit 500 kbit/s (protocol 6). Pure: no time, no port; the
/// session around it paces the answers.
class Elm327 {
public:
    static constexpr const char *kBanner = "ELM327 v1.5";

    explicit Elm327(ObdCar &car) : m_car(car) {}

    /// Handles one command line (without its CR). Spaces and case do not
    /// matter; an empty line repeats the last command.
    ElmReply handle(std::string_view line);

    const ElmSettings &settings() const { return m_settings; }

private:
    std::vector<std::string> atCommand(std::string_view command, ElmReply &reply);
    std::vector<std::string> request(std::string_view hex, ElmReply &reply);
    void appendMessage(std::vector<std::string> &lines, const ObdMessage &message) const;
    std::string bytesText(const std::uint8_t *bytes, std::size_t count) const;
    std::string eol() const { return m_settings.linefeeds ? "\r\n" : "\r"; }

    ObdCar &m_car;
    ElmSettings m_settings;
    std::string m_last;  ///< the last command, normalised
};

}  // namespace tripsim
