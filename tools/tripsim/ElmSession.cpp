#include "tripsim/ElmSession.h"

#include "tripsim/CarModel.h"
#include "tripsim/Elm327.h"
#include "tripsim/Random.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace tripsim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kCarStep = 0.05;  // s of driving per model step
constexpr int kPollMs = 20;
constexpr std::size_t kChunkBytes = 8;  // bytes per paced write
constexpr double kResetSeconds = 0.5;   // ATZ: the adapter restarts
constexpr double kCommandSeconds = 0.002;
// A counted request (010C1) ends when its answers are in: the car's own
// answer time, without the wait for further controllers.
constexpr double kCountedShare = 0.4;
constexpr int kMaxGarbageBytes = 8;
constexpr std::size_t kDrawnStoredCodes = 3;
// Mixed into the seed for the adapter's own stream.
constexpr std::uint64_t kAdapterStream = 0x656C6D3332376164ull;

Clock::duration toDuration(double seconds)
{
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

class Session {
public:
    Session(const Options &options, std::uint64_t seed, int startSecondOfDay, Output &port)
        : m_options(options.elm),
          m_baud(options.baud),
          m_port(port),
          m_car(seed, startSecondOfDay),
          m_obd(options.elm.pids),
          m_elm(m_obd),
          m_rng(seed ^ kAdapterStream)
    {
        drawCodes();
        updateCar();
        m_obd.setDistanceSinceClear(m_rng.uniform(150, 2500));
    }

    int run();

private:
    void drawCodes();
    void advanceCar();
    void updateCar();
    bool send(const std::string &bytes);
    bool takeInput(int timeoutMs);
    bool heardSomething() const;
    bool waitFor(double seconds, bool interruptible);
    bool answer(const std::string &line);
    bool fail(const std::string &message)
    {
        std::fprintf(stderr, "tripsim: %s\n", message.c_str());
        m_failed = true;
        return false;
    }

    const ElmOptions &m_options;
    int m_baud;
    Output &m_port;
    CarModel m_car;
    ObdCar m_obd;
    Elm327 m_elm;
    Rng m_rng;
    Clock::time_point m_origin = Clock::now();
    Clock::time_point m_lineFree = m_origin;
    std::string m_input;  // received bytes not yet handled
    bool m_failed = false;
};

void Session::drawCodes()
{
    std::vector<std::uint16_t> pool = simulatedTroubleCodes();
    // Drawn all the same, so the rest of the run stays the seed's.
    for (std::size_t i = 0; i < pool.size(); ++i)
        std::swap(pool[i], pool[static_cast<std::size_t>(m_rng.between(
                               static_cast<int>(i), static_cast<int>(pool.size()) - 1))]);
    m_obd.setStoredCodes(m_options.stored.value_or(
        std::vector<std::uint16_t>(pool.begin(), pool.begin() + kDrawnStoredCodes)));
    m_obd.setPendingCodes(
        m_options.pending.value_or(std::vector<std::uint16_t>{pool[kDrawnStoredCodes]}));
}

void Session::advanceCar()
{
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_origin).count();
    while (m_car.time() + kCarStep <= elapsed) m_car.step(kCarStep);
    updateCar();
}

void Session::updateCar()
{
    const Readings r = m_car.readings();
    CarValues values;
    values.engineSpeed = r.engineSpeed;
    values.vehicleSpeed = r.vehicleSpeed;
    values.coolant = r.coolantTemperature;
    values.advance = r.ignitionAdvance;
    values.batteryVoltage = r.batteryVoltage;
    values.fuelRate = m_car.fuelRate();
    values.distance = r.distance;
    m_obd.setValues(values);
    const double elapsed = std::chrono::duration<double>(Clock::now() - m_origin).count();
    m_obd.setReachable(!m_options.ignitionOff &&
                       (!m_options.ignitionOnAfter || elapsed >= *m_options.ignitionOnAfter));
}

// Bytes leave at the baud rate, 10 bits each, in small pieces, so a reader
// gets an answer in several reads as from a real line.
bool Session::send(const std::string &bytes)
{
    for (std::size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        const std::size_t size = std::min(kChunkBytes, bytes.size() - at);
        m_lineFree = std::max(m_lineFree, Clock::now()) + toDuration(size * 10.0 / m_baud);
        std::this_thread::sleep_until(m_lineFree);
        if (stopRequested()) return false;
        if (!m_port.write(bytes.data() + at, size)) return fail(m_port.error);
    }
    return true;
}

// Waits up to timeoutMs for input; true when some came.
bool Session::takeInput(int timeoutMs)
{
    char buffer[256];
    const long n = m_port.read(buffer, sizeof buffer, timeoutMs);
    if (n < 0) return fail(m_port.error);
    m_input.append(buffer, static_cast<std::size_t>(n));
    return n > 0;
}

// A byte that interrupts a request: anything but the line feeds and NULs
// some senders add.
bool Session::heardSomething() const
{
    return m_input.find_first_not_of(std::string("\n\0", 2)) != std::string::npos;
}

// Waits; an interruptible wait (the adapter listening for answers) ends
// early, false, when the other side sends anything.
bool Session::waitFor(double seconds, bool interruptible)
{
    const auto end = Clock::now() + toDuration(seconds);
    while (!stopRequested() && !m_failed) {
        if (interruptible && heardSomething()) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) break;
        takeInput(static_cast<int>(std::min<long long>(left.count(), kPollMs)));
    }
    return true;
}

bool Session::answer(const std::string &line)
{
    advanceCar();
    const ElmReply reply = m_elm.handle(line);
    m_port.beforePacedWrite();
    if (!send(reply.echo)) return false;

    // The same draws for every request, so one rate does not move the others.
    bool lost = false, stall = false;
    std::string garbage;
    if (reply.toCar) {
        lost = m_rng.chance(m_options.lostPrompt);
        stall = m_rng.chance(m_options.stall);
        const bool noisy = m_rng.chance(m_options.garbage);
        const int count = m_rng.between(1, kMaxGarbageBytes);
        for (int i = 0; i < count; ++i) {
            // Any byte but the prompt, so the prompt still ends an answer.
            int byte = m_rng.between(0, 254);
            if (byte >= '>') ++byte;
            if (noisy) garbage += static_cast<char>(byte);
        }
    }
    double wait = kCommandSeconds;
    switch (reply.wait) {
        case ElmWait::Command:
            break;
        case ElmWait::Reset:
            wait = kResetSeconds;
            break;
        case ElmWait::Car:
            wait = m_options.answerMs / 1000;
            break;
        case ElmWait::FirstAnswers:
            wait = kCountedShare * m_options.answerMs / 1000;
            break;
    }
    const std::string eol = m_elm.settings().linefeeds ? "\r\n" : "\r";
    bool heard = !reply.searching.empty()
                     ? send(reply.searching) && waitFor(m_options.searchSeconds, true)
                     : true;
    if (heard) heard = waitFor(wait, reply.toCar);
    if (m_failed || stopRequested()) return false;
    if (!heard) return send("STOPPED" + eol + eol + ">");
    if (stall && !waitFor(m_options.stallSeconds, false)) return false;
    std::string text = garbage + reply.text;
    if (lost) text.pop_back();
    return send(text);
}

int Session::run()
{
    while (!stopRequested() && !m_failed) {
        const auto end = m_input.find('\r');
        if (end == std::string::npos) {
            takeInput(kPollMs);
            advanceCar();
            continue;
        }
        // Line feeds and other control bytes are no part of a command.
        std::string line;
        for (std::size_t i = 0; i < end; ++i) {
            const auto c = static_cast<unsigned char>(m_input[i]);
            if (c >= 0x20 && c < 0x7F) line += static_cast<char>(c);
        }
        m_input.erase(0, end + 1);
        if (!answer(line)) break;
    }
    return m_failed ? 1 : 0;
}

}  // namespace

int runElm327Session(const Options &options, std::uint64_t seed, int startSecondOfDay, Output &port)
{
    Session session(options, seed, startSecondOfDay, port);
    return session.run();
}

}  // namespace tripsim
