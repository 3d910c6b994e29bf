#pragma once

#include "tripsim/ObdCar.h"
#include "tripsim/Simulator.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tripsim {

enum class OutputKind { None, Pty, Device, File };

/// The adapter mode's line speed unless --baud says otherwise.
inline constexpr int kAdapterBaud = 38400;

/// The adapter mode's settings (--elm327).
struct ElmOptions {
    bool enabled = false;
    std::set<std::uint8_t> pids = kDefaultPids;         ///< service 01 parameters the car gives
    std::optional<std::vector<std::uint16_t>> stored;   ///< unset: drawn
    std::optional<std::vector<std::uint16_t>> pending;  ///< unset: drawn
    double searchSeconds = 1.5;                         ///< the protocol search after a reset
    double answerMs = 50;                               ///< a request's answer time
    double lostPrompt = 0;  ///< chance per request that the prompt is not sent
    double garbage = 0;     ///< chance per request of random bytes before the answer
    double stall = 0;       ///< chance per request of a stall
    double stallSeconds = 5;
    bool ignitionOff = false;               ///< no controller ever answers
    std::optional<double> ignitionOnAfter;  ///< seconds with the ignition off at the start
};

/// The command line of tripsim.
struct Options {
    OutputKind output = OutputKind::None;
    std::string path;   ///< the device or file
    bool text = false;  ///< write lines of hex digits instead of bytes
    int baud = 1200;
    bool flatOut = false;  ///< no pacing (files are always written flat out)
    std::optional<std::uint64_t> seed;
    std::optional<int> startSecondOfDay;
    std::optional<std::uint64_t> frames;  ///< unset: endless
    LineFaultRates faults;
    std::uint16_t faultCode = 0;  ///< --fault-code; 0: drawn
    std::string logPath;
    ElmOptions elm;
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< empty when the command line is good
};

/// Parses the arguments after the program name.
ParsedOptions parseOptions(const std::vector<std::string_view> &args);

/// What `tripsim --help` prints.
std::string helpText();

}  // namespace tripsim
