// tripsim: sends frames as a car's trip computer does, to a pseudo-terminal,
// a device or a file; or acts as an OBD-II adapter in the same car on a
// pseudo-terminal or a device. See helpText() in Options.cpp.

#include "tripsim/ElmSession.h"
#include "tripsim/Options.h"
#include "tripsim/Output.h"
#include "tripsim/Simulator.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <thread>

using namespace tripsim;

namespace {

// Bytes gathered before a write when not paced.
constexpr std::size_t kChunkBytes = 1 << 16;

int localSecondOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::uint64_t drawSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) ^
           static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "tripsim: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (const std::string_view arg : args) {
        if (arg == "--version") {
            std::printf("tripsim (Ordavia) %s\n", ORDAVIA_VERSION);
            return 0;
        }
    }
    const ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tripsim: %s\nTry 'tripsim --help'.\n", parsed.error.c_str());
        return 2;
    }
    const Options &options = parsed.options;
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }

    SimulatorOptions sim;
    sim.seed = options.seed ? *options.seed : drawSeed();
    if (!options.seed)
        std::fprintf(stderr, "tripsim: seed %llu\n", static_cast<unsigned long long>(sim.seed));
    sim.startSecondOfDay =
        options.startSecondOfDay ? *options.startSecondOfDay : localSecondOfDay();
    sim.baud = options.baud;
    sim.faults = options.faults;
    sim.faultCode = options.faultCode;

    installStopSignals();
    std::string error;
    std::unique_ptr<Output> output;
    switch (options.output) {
        case OutputKind::Pty: {
            std::string slavePath;
            output = openPty(options.baud, slavePath, error);
            if (output) {
                std::printf("%s\n", slavePath.c_str());
                std::fflush(stdout);
            }
            break;
        }
        case OutputKind::Device:
            output = openDevice(options.path, options.baud, error, options.elm.enabled);
            break;
        case OutputKind::File:
            output = openFile(options.path, error);
            break;
        case OutputKind::None:
            break;
    }
    if (!output) return fail(error);
    if (options.elm.enabled)
        return runElm327Session(options, sim.seed, sim.startSecondOfDay, *output);

    std::FILE *log = nullptr;
    if (!options.logPath.empty()) {
        log = std::fopen(options.logPath.c_str(), "w");
        if (!log) return fail(options.logPath + ": cannot open the log");
    }

    const bool paced = options.output != OutputKind::File && !options.flatOut;
    TripSimulator simulator(sim);
    const auto period = std::chrono::duration<double>(simulator.period());
    auto origin = std::chrono::steady_clock::now();
    // Bytes and their log lines wait together, so the log lists what went out.
    std::string chunk, logChunk;
    chunk.reserve(kChunkBytes + 256);
    auto sendPending = [&] {
        if (!output->write(chunk.data(), chunk.size())) return false;
        if (log) std::fwrite(logChunk.data(), 1, logChunk.size(), log);
        chunk.clear();
        logChunk.clear();
        return true;
    };

    int status = 0;
    for (std::uint64_t n = 0; !options.frames || n < *options.frames; ++n) {
        if (stopRequested()) break;
        if (paced && n > 0) {
            // Frames keep to the schedule from the start; after a long stall
            // (a blocked device) the schedule restarts rather than bursting.
            auto due = origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    period * static_cast<double>(n));
            const auto now = std::chrono::steady_clock::now();
            if (now - due > std::chrono::seconds(1)) {
                origin += now - due;
                due = now;
            }
            std::this_thread::sleep_until(due);
            if (stopRequested()) break;
        }

        const SentFrame &frame = simulator.next();
        if (options.text)
            appendDataLine(chunk, frame.clean);
        else
            chunk.append(reinterpret_cast<const char *>(frame.wire.data()), frame.wire.size());
        if (log) logChunk.append(logLine(frame)).append(1, '\n');

        if (paced) output->beforePacedWrite();
        if (paced || chunk.size() >= kChunkBytes) {
            if (!sendPending()) {
                status = fail(output->error);
                break;
            }
            if (log && paced) std::fflush(log);
        }
    }
    // Stopped by a signal, the frames not yet written are left out: a write
    // to a reader that is gone could block for good.
    if (status == 0 && !stopRequested()) {
        if (!chunk.empty() && !sendPending())
            status = fail(output->error);
        else
            output->finish();
    }
    if (log && std::fclose(log) != 0) status = fail(options.logPath + ": cannot write the log");
    return status;
}
