/*
 * Turns command-line arguments into a filled settings record or a single error message, and holds
 * the usage text. parseOptions walks the arguments once from left to right, handing values to the
 * small parsers above it, and the first failure ends the walk. Rules that span several options,
 * such as which mode an option belongs to, how many outputs were chosen and which baud rate is the
 * default, wait until the walk is over, so --elm327 may stand before or after the options that
 * depend on it. After an error the options hold whatever was read up to then, so the error has to
 * be looked at before they are used.
 */
#include "tripsim/Options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tripsim {

namespace {

// Accepts the text only when std::from_chars consumes all of it: "12x" stops at the x and fails,
// as do an empty text, a leading space and a leading plus sign. An unsigned T also refuses a minus
// sign. The value may already be overwritten when the result is false ("12x" leaves 12 behind), so
// callers must go by the result.
template <typename T>
bool parseNumber(std::string_view text, T &value)
{
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc{} && result.ptr == end;
}

// Takes one or two characters for the hour and exactly two for the minute, so "8:05" gives 8 *
// 3600 + 5 * 60 = 29100 while "8:5" is refused. The output is written only on success.
bool parseClock(std::string_view text, int &secondOfDay)
{
    int hour = 0, minute = 0;
    // The npos test has to come first: the length of the minute part is worked out from the
    // colon's position.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon - 1 != 2)
        return false;
    if (!parseNumber(text.substr(0, colon), hour) || !parseNumber(text.substr(colon + 1), minute))
        return false;
    // The lower bounds are needed as well, because the numbers are parsed as signed: "-1:05"
    // passes the length test and parses as hour -1.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    secondOfDay = hour * 3600 + minute * 60;
    return true;
}

// "0C,0D,5E": parameters of service 01 the simulated car can give.
bool parsePids(std::string_view text, std::set<std::uint8_t> &pids)
{
    // The list replaces what the set held before, defaults included. On failure the set keeps the
    // items read before the bad one.
    pids.clear();
    while (!text.empty()) {
        const auto comma = text.find(',');
        // Without a further comma the position is npos, and substr then yields the whole rest as
        // the last item.
        const std::string_view item = text.substr(0, comma);
        std::uint8_t pid = 0;
        const char *end = item.data() + item.size();
        const auto [ptr, ec] = std::from_chars(item.data(), end, pid, 16);
        // The length test makes "C" and "00C" fail although both are valid hexadecimal numbers. It
        // also catches the empty item of a leading or doubled comma.
        if (item.size() != 2 || ec != std::errc() || ptr != end) return false;
        // Only parameters that the engine controller has an encoding for get through; a
        // well-formed one such as 0F is refused here.
        if (std::find(std::begin(kEncodablePids), std::end(kEncodablePids), pid) ==
            std::end(kEncodablePids))
            return false;
        // A parameter given twice is kept once, since this is a set.
        pids.insert(pid);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // After "0C," the rest is empty and the loop would end as if the list were complete, so
        // the trailing comma is caught here.
        if (comma != std::string_view::npos && text.empty()) return false;
    }
    // An empty text skips the loop altogether and is refused here.
    return !pids.empty();
}

// "P0133,U0100", or "none".
bool parseCodes(std::string_view text, std::vector<std::uint16_t> &codes)
{
    // Codes keep their order and their repeats. "P0133,U0100" gives 0x0133 and 0xC100, while
    // "none" succeeds with an empty list.
    codes.clear();
    if (text == "none") return true;
    // The loop ends only from inside, so the empty text after a trailing comma goes round once
    // more and parseTroubleCode rejects it, as it does an entirely empty list.
    while (true) {
        const auto comma = text.find(',');
        const auto code = parseTroubleCode(text.substr(0, comma));
        if (!code) return false;
        codes.push_back(*code);
        if (comma == std::string_view::npos) return true;
        text = text.substr(comma + 1);
    }
}

}  // namespace

// Reports one error at most: the first bad argument, or else the first broken rule among the
// combinations checked at the end. A value option given twice keeps its last value, whereas output
// options are counted. A new option needs its own branch and, if it belongs to one mode only, an
// entry in that mode's list as well.
ParsedOptions parseOptions(const std::vector<std::string_view> &args)
{
    ParsedOptions parsed;
    Options &o = parsed.options;
    std::string &error = parsed.error;
    // Counts output options rather than different outputs, so --pty given twice is also refused.
    int outputs = 0;
    // Needed because the default depends on the mode: an explicit --baud 1200 must survive in
    // adapter mode, and the number alone cannot tell it from the default.
    bool baudGiven = false;
    // The first option seen that belongs to one mode only.
    std::string tripOnly, adapterOnly;

    for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
        const std::string_view arg = args[i];
        // The option's value, or an error when it is missing.
        auto value = [&](std::string_view &out) {
            // Moving the index on here keeps the value from being read as an option in the next
            // round. Whatever follows is taken, even if it begins with dashes: "--log --pty" logs
            // to a file named --pty.
            if (i + 1 >= args.size()) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto bad = [&](std::string_view v, const char *what) {
            error = std::string(arg) + ": '" + std::string(v) + "' is not " + what;
        };
        std::string_view v;
        auto rate = [&](double &out) {
            // The short circuit matters in this pattern, which the other options share: when the
            // value is missing, the "needs a value" message is already set and must not be
            // replaced by the one about a bad value.
            if (value(v) && (!parseNumber(v, out) || out < 0 || out > 1))
                bad(v, "a rate from 0 to 1");
        };
        auto seconds = [&](double &out, double max) {
            // The message is built from the limit, for instance "a number of seconds from 0 to
            // 30". The temporary string lives until the call to bad returns, so passing its c_str
            // is valid.
            if (value(v) && (!parseNumber(v, out) || out < 0 || out > max))
                bad(v, ("a number of seconds from 0 to " + std::to_string(int(max))).c_str());
        };
        const bool tripOption = arg == "--file" || arg == "--text" || arg == "--flat-out" ||
                                arg == "--start" || arg == "--frames" || arg == "--noise" ||
                                arg == "--cut" || arg == "--drop" || arg == "--fault-code" ||
                                arg == "--log";
        // Only the name is kept here. Whether it is a conflict cannot be decided yet, since
        // --elm327 may still follow.
        if (tripOption && tripOnly.empty()) tripOnly = arg;
        ElmOptions &elm = o.elm;
        const bool adapterOption =
            arg == "--pids" || arg == "--fuel-rate" || arg == "--stored-codes" ||
            arg == "--pending-codes" || arg == "--search-seconds" || arg == "--answer-ms" ||
            arg == "--lost-prompt" || arg == "--garbage" || arg == "--stall" ||
            arg == "--stall-seconds" || arg == "--ignition-off" || arg == "--ignition-on-after";
        if (adapterOption && adapterOnly.empty()) adapterOnly = arg;

        if (arg == "--elm327") {
            elm.enabled = true;
        } else if (arg == "--pids") {
            // The parameters in the message are written out by hand and have to follow
            // kEncodablePids, as does the list in the help text.
            if (value(v) && !parsePids(v, elm.pids))
                bad(v, "a list of parameters from 01 05 0C 0D 0E 10 31 42 5E (e.g. 0C,0D)");
        } else if (arg == "--fuel-rate") {
            // Adds to the set as it stands at this point, such as the list of an earlier --pids.
            elm.pids.insert(0x5E);
        } else if (arg == "--stored-codes" || arg == "--pending-codes") {
            // Both options share one parse into a local list, and the option's name then picks the
            // destination.
            std::vector<std::uint16_t> codes;
            if (value(v) && !parseCodes(v, codes))
                bad(v, "a list of trouble codes (P0133,U0100) or none");
            (arg == "--stored-codes" ? elm.stored : elm.pending) = codes;
        } else if (arg == "--search-seconds") {
            seconds(elm.searchSeconds, 30);
        } else if (arg == "--answer-ms") {
            if (value(v) &&
                (!parseNumber(v, elm.answerMs) || elm.answerMs < 0 || elm.answerMs > 10000))
                bad(v, "a time from 0 to 10000 ms");
        } else if (arg == "--lost-prompt") {
            rate(elm.lostPrompt);
        } else if (arg == "--garbage") {
            rate(elm.garbage);
        } else if (arg == "--stall") {
            rate(elm.stall);
        } else if (arg == "--stall-seconds") {
            seconds(elm.stallSeconds, 600);
        } else if (arg == "--ignition-off") {
            elm.ignitionOff = true;
        } else if (arg == "--ignition-on-after") {
            double after = 0;
            seconds(after, 86400);
            elm.ignitionOnAfter = after;
        } else if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so a bad argument later in the line is still reported
            // as an error.
            o.help = true;
        } else if (arg == "--pty") {
            o.output = OutputKind::Pty;
            ++outputs;
        } else if (arg == "--device" || arg == "--file") {
            // The error is already set, so leaving the loop here goes straight to the return below
            // it, without storing a path or counting an output.
            if (!value(v)) break;
            o.output = arg == "--device" ? OutputKind::Device : OutputKind::File;
            o.path = v;
            ++outputs;
        } else if (arg == "--text") {
            o.text = true;
        } else if (arg == "--flat-out") {
            o.flatOut = true;
        } else if (arg == "--baud") {
            if (value(v) && (!parseNumber(v, o.baud) || o.baud <= 0)) bad(v, "a baud rate above 0");
            baudGiven = true;
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            // The number is parsed as an unsigned 64-bit value, so "-1" is refused instead of
            // wrapping round to a huge seed.
            if (value(v) && !parseNumber(v, seed)) bad(v, "a whole number");
            o.seed = seed;
        } else if (arg == "--start") {
            int second = 0;
            if (value(v) && !parseClock(v, second)) bad(v, "a time HH:MM");
            o.startSecondOfDay = second;
        } else if (arg == "--frames") {
            std::uint64_t frames = 0;
            if (value(v) && !parseNumber(v, frames)) bad(v, "a frame count");
            o.frames = frames;
        } else if (arg == "--noise" || arg == "--cut" || arg == "--drop") {
            double rate = 0;
            if (value(v) && (!parseNumber(v, rate) || rate < 0 || rate > 1)) {
                bad(v, "a rate from 0 to 1");
            }
            (arg == "--noise" ? o.faults.noise
             : arg == "--cut" ? o.faults.cut
                              : o.faults.drop) = rate;
        } else if (arg == "--fault-code") {
            std::uint16_t code = 0;
            if (value(v)) {
                const char *end = v.data() + v.size();
                const auto [ptr, ec] = std::from_chars(v.data(), end, code, 16);
                // The code is bare hexadecimal: "12A4" gives 0x12A4, whereas "0x12" stops at the x
                // and is refused. The length test turns away padded forms such as "00012", which
                // would otherwise fit in 16 bits.
                if (ec != std::errc() || ptr != end || v.size() > 4 || code == 0)
                    bad(v, "a fault code of 1-4 hex digits, not 0000");
                o.faultCode = code;
            }
        } else if (arg == "--log") {
            if (value(v)) o.logPath = v;
        } else {
            error = "unknown option " + std::string(arg);
        }
    }
    // Help skips the combination rules; otherwise --help alone would be refused for lacking an
    // output.
    if (!error.empty() || o.help) return parsed;

    // A rate of 0 does not count as a fault, so --text together with --noise 0 is accepted.
    const bool lineFaults = o.faults.noise > 0 || o.faults.cut > 0 || o.faults.drop > 0;
    if (o.elm.enabled && !baudGiven) o.baud = kAdapterBaud;
    // The order of these tests decides which message appears. Mode conflicts come first, so
    // --elm327 with --file is told that --file belongs to the other mode and not that --frames is
    // lacking. For the same reason the adapter's message about a missing output names only --pty
    // and --device.
    if (o.elm.enabled && !tripOnly.empty())
        error = tripOnly + " is an option of the trip-computer mode, not of --elm327";
    else if (!o.elm.enabled && !adapterOnly.empty())
        error = adapterOnly + " needs --elm327";
    else if (outputs == 0 && o.elm.enabled)
        error = "choose an output: --pty or --device PATH";
    else if (outputs == 0)
        error = "choose an output: --pty, --device PATH or --file PATH";
    else if (outputs > 1)
        error = "choose one output only";
    else if (o.output == OutputKind::File && !o.frames)
        error = "--file needs --frames N";
    else if (o.text && lineFaults)
        error = "--text writes clean lines; line faults need the byte form";
    return parsed;
}

std::string helpText()
{
    // The raw string is returned exactly as laid out, line breaks and indentation included, and a
    // closing parenthesis directly followed by a double quote would end it early. Its figures are
    // typed in, not computed, so they must be changed along with the code. The frame period is 280
    // bits / 1200 baud = 0.233 s, which makes the 372000 frames of the example 86800 s, just over
    // a day.
    return R"(tripsim - sends frames as a car's trip computer does, or acts as an OBD-II
adapter in the same car (--elm327)

A simulated car drives a repeating, varied cycle (start, idle, pulling away
through the gears, cruising, engine braking, braking, stopping, now and then
parked with the engine off) and its trip computer sends a 28-byte frame
(FF FE ... FD) per frame period: 28 x 10 bits at the baud rate, 0.233 s at
1200 baud. Simulated time advances by that period per frame whatever the
output, so N frames always cover N periods of driving.

Output (choose one):
  --pty              create a pseudo-terminal, print its device path as the
                     first line on stdout, and send frames to it until killed
                     or --frames is reached. Readers may close and reopen it.
                     Paced, bytes nobody reads for 2 s are dropped, as on a
                     real line with no listener.
  --device PATH      write to a device (a tty is set raw, 8N1, at the baud)
                     or any file
  --file PATH        write --frames N frames to a file as fast as possible
  --text             write each frame as 56 upper-case hex digits and CR LF
                     (the program's data-file form) instead of bytes

Pacing (--pty and --device):
  --baud B           line speed, default 1200; also sets the frame period
  --flat-out         send as fast as the reader takes them

The drive:
  --seed S           the same seed and start give the same bytes; without it
                     a seed is drawn and reported on stderr
  --start HH:MM      the trip computer's clock at the start, default now
  --fault-code HHHH  every fault the car reports is this code, as the trip
                     computer shows it (1234, 12A4); when and how long a
                     fault lasts is drawn as usual
  --frames N         stop after N frames (default: endless for --pty and
                     --device)

Line faults, drawn per frame from the seed (rates 0 to 1):
  --noise RATE       1-8 random bytes go out before the frame
  --cut RATE         the frame loses its tail (the receiver sees a short frame)
  --drop RATE        one byte of the frame is lost
  --log PATH         one line per frame sent:
                       INDEX DAMAGE FATE FRAME [garbage=FRAME ...]
                     INDEX counts from 0; DAMAGE is "-" or e.g. "noise=3",
                     "cut=17", "noise=2,drop=5" (offsets in the clean frame);
                     FATE is "received" when a receiver that ends frames only
                     at an FD completing 28 bytes from FF FE gets this frame,
                     else "lost"; FRAME is the clean frame's 56 hex digits;
                     garbage= lists frames such a receiver assembles from
                     damaged bytes while this one is sent.

The adapter mode (--elm327, with --pty or --device):
  --elm327           act as an ELM327-compatible OBD-II adapter plugged into
                     the simulated car (CAN 11-bit, 500 kbit/s) instead of
                     its trip computer: read commands ending in CR, answer
                     each, and end every answer with the prompt ">". The car
                     drives in real time. Default --baud 38400.
                     AT commands: Z, WS, D (reset to the defaults: echo on,
                     line feeds off, spaces on, headers off, protocol
                     automatic), E0/E1, L0/L1, S0/S1, H0/H1 (headers: 7E8
                     the engine controller, 7E9 a second one), SP h, SP A h,
                     RV (battery), I, DP, DPN; anything else "?".
                     Requests: 01 (supported parameters 00/20/40 and the
                     values), 03 and 07 (stored and pending codes), 04
                     (clear them), 09 00 and 09 02 (VIN); NO DATA for what
                     the car does not give. 01 00 and 01 0D are answered by
                     both controllers. A last odd digit (010C1) ends the
                     wait after that many answers. Anything received while
                     a request waits for the car stops it: STOPPED.
  --pids LIST        the service 01 parameters the car gives, from 01 05 0C
                     0D 0E 10 31 42 5E; default 0C,0D,05,0E,10,42,31 (no
                     fuel rate: a reader estimates it from the air mass,
                     which is the air that burns the model's fuel at 14.7:1
                     and 0.745 kg/L)
  --fuel-rate        the car also gives the fuel rate (5E)
  --stored-codes L   stored trouble codes, e.g. P0133,P0301,U0100, or none;
                     default three drawn from the seed
  --pending-codes L  pending codes likewise; default one drawn
  --search-seconds S the protocol search of the first request after a reset
                     ("SEARCHING..." then the answer), default 1.5
  --answer-ms MS     a request's answer time, default 50 (two fifths of it
                     when a counted request has its answers); bytes then go
                     out at the baud rate

Adapter faults, drawn per request from the seed (rates 0 to 1):
  --lost-prompt RATE the answer comes without its prompt
  --garbage RATE     1-8 random bytes (never ">") go out before the answer
  --stall RATE       no answer for --stall-seconds S (default 5), then the
                     answer; input meanwhile waits
  --ignition-off     every request answers UNABLE TO CONNECT (AT commands
                     still work)
  --ignition-on-after S  the same for the first S seconds only

  -h, --help         this text
  --version          the version

Examples:
  tripsim --pty --seed 7 --start 08:00
  tripsim --file day.txt --text --frames 372000 --seed 1 --start 00:00
  tripsim --pty --flat-out --frames 500 --noise 0.05 --cut 0.05 --drop 0.05 --log sent.log
  tripsim --elm327 --pty --seed 3 --fuel-rate --stored-codes P0133,P0301,P0171
)";
}

}  // namespace tripsim
