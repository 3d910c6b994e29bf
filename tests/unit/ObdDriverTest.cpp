#include "frame/FrameDecoder.h"
#include "frame/FrameLayout.h"
#include "obd/ObdDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// An adapter played from a script: the answer to each command (prompt
// included), or none for silence. Each answer arrives in three reads.
using Script =
    std::function<std::optional<std::string>(const std::string &command, int nth, double now)>;

struct TimedFrame {
    double at;
    std::string text;
};

class DriverRun {
public:
    explicit DriverRun(Script script) : m_script(std::move(script)) {}

    void start() { next(m_driver.start(now)); }

    /// Plays the script until @p end seconds. Between answers time jumps to
    /// the driver's next deadline, as the program's timer is set: whatever
    /// the driver waits for must come due there.
    void runUntil(double end)
    {
        while (now < end && m_driver.state() != ObdState::Failed) {
            if (m_command.empty()) {
                const std::optional<double> due = m_driver.nextDeadline();
                if (!due) break;  // nothing more will happen
                now = std::max(now, *due);
                next(m_driver.tick(now));
                if (m_command.empty() && m_driver.nextDeadline() == due) {
                    ADD_FAILURE() << "the deadline at " << *due << " s passed unhandled";
                    return;
                }
                continue;
            }
            const std::string command = m_command.substr(0, m_command.size() - 1);
            m_command.clear();
            commands.push_back(command);
            const auto answer = m_script(command, ++m_count[command], now);
            if (!answer) continue;  // silence: the ticks run into the timeout
            const std::size_t third = answer->size() / 3;
            const std::string parts[] = {answer->substr(0, third), answer->substr(third, third),
                                         answer->substr(2 * third)};
            for (const std::string &part : parts) {
                now += 0.04;
                next(m_driver.received(part, now));
            }
        }
    }

    int count(const std::string &command) const
    {
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
    std::vector<ObdEvent> eventsOf(ObdEvent::Kind kind) const
    {
        std::vector<ObdEvent> out;
        for (const ObdEvent &e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    ObdDriver &driver() { return m_driver; }

    double now = 0;
    std::vector<std::string> commands;
    std::vector<ObdEvent> events;
    std::vector<TimedFrame> frames;

private:
    void next(std::string command)
    {
        for (ObdEvent &e : m_driver.takeEvents()) {
            if (e.kind == ObdEvent::Kind::Frame) frames.push_back({now, e.text});
            events.push_back(std::move(e));
        }
        if (!command.empty()) {
            EXPECT_TRUE(m_command.empty()) << "a command before the answer to " << m_command;
            EXPECT_TRUE(command.ends_with('\r'));
            m_command = std::move(command);
        }
    }

    ObdDriver m_driver{[] { return std::pair{14, 5}; }};
    Script m_script;
    std::string m_command;
    std::map<std::string, int> m_count;
};

// A car with engine speed, speed, air mass (no fuel rate), coolant, advance
// (claimed, but NO DATA), voltage by parameter 42, a VIN and one stored code.
std::optional<std::string> car(const std::string &command, int nth, double = 0)
{
    static const std::map<std::string, std::string> answers = {
        {"ATZ", "ATZ\r\r\rELM327 v1.5\r\r>"},
        {"ATE0", "ATE0\rOK\r\r>"},  // echo on until it takes
        {"ATL0", "OK\r\r>"},
        {"ATS0", "?\r\r>"},  // a clone without it
        {"ATH0", "OK\r\r>"},
        {"ATSP0", "OK\r\r>"},
        {"0100", "SEARCHING...\r41 00 08 1D 00 01\r\r>"},  // 05 0C 0D 0E 10 20
        {"0120", "41 20 00 00 80 01\r\r>"},                // 31 40
        {"0140", "41 40 40 00 00 00\r\r>"},                // 42
        {"0902",
         "014\r0: 49 02 01 31 44 34\r1: 47 50 30 30 52 35 35\r2: 42 31 32 33 34 35 36\r\r>"},
        {"03", "43 01 01 33\r\r>"},
        {"07", "47 01 03 00\r\r>"},
        {"04", "44\r\r>"},
        {"010C", "41 0C 0B B8\r\r>"},  // 750 r/min
        {"010D", "41 0D 24\r\r>"},     // 36 km/h
        {"0110", "41 10 03 E8\r\r>"},  // 10 g/s
        {"0105", "41 05 7B\r\r>"},     // 83 degrees
        {"010E", "NO DATA\r\r>"},
        {"0142", "41 42 31 24\r\r>"},  // 12.58 V
    };
    if (command == "010D" && nth == 3) return std::nullopt;  // no answer at all
    if (command == "010D" && nth == 5) return "41 0D 24\r";  // the prompt lost
    const auto it = answers.find(command);
    return it == answers.end() ? std::optional<std::string>("?\r\r>") : it->second;
}

std::string fieldText(const std::string &frame, Field f)
{
    return frame.substr(frameField(f).first - 1, frameField(f).digits);
}

TEST(ObdDriver, SetsUpPollsAndSumsEachCycleUpInAFrame)
{
    DriverRun run(car);
    run.start();
    run.runUntil(30);

    const std::vector<std::string> setup = {"ATZ",  "ATE0", "ATL0", "ATS0", "ATH0", "ATSP0",
                                            "0100", "0120", "0140", "0902", "03"};
    ASSERT_GT(run.commands.size(), setup.size());
    EXPECT_EQ(std::vector(run.commands.begin(), run.commands.begin() + setup.size()), setup);
    EXPECT_EQ(run.driver().state(), ObdState::Connected);
    ASSERT_EQ(run.eventsOf(ObdEvent::Kind::VehicleId).size(), 1u);
    EXPECT_EQ(run.eventsOf(ObdEvent::Kind::VehicleId)[0].text, "1D4GP00R55B123456");
    ASSERT_EQ(run.eventsOf(ObdEvent::Kind::StoredCodes).size(), 1u);
    EXPECT_EQ(run.eventsOf(ObdEvent::Kind::StoredCodes)[0].stored,
              std::vector<std::string>{"P0133"});
    EXPECT_TRUE(run.eventsOf(ObdEvent::Kind::Error).empty());

    // Only what the car supports; the advance is dropped after three NO
    // DATA; the fuel comes from the air mass; the voltage from parameter 42.
    EXPECT_EQ(run.count("010E"), 3);
    EXPECT_EQ(run.count("015E"), 0);
    EXPECT_EQ(run.count("ATRV"), 0);
    EXPECT_LE(run.count("010C") - run.count("0110"), 1);  // the last cycle may be cut short
    EXPECT_GT(run.count("0142"), 3);
    EXPECT_GT(run.count("0105"), 3);
    // The fast values every cycle, even after the answers that did not come.
    ASSERT_GT(run.frames.size(), 20u);
    EXPECT_LE(run.count("010C") - static_cast<int>(run.frames.size()), 1);

    const double fuelRate = 10 / 14.7 * 3600 / 745;  // L/h from 10 g/s of air
    for (const TimedFrame &f : run.frames) {
        SCOPED_TRACE(f.text);
        ASSERT_TRUE(isWholeFrame(f.text));
        const TripReading r = decodeFrameText(f.text);
        EXPECT_EQ(r.faultCode, "P0133");
        EXPECT_EQ(r.engineSpeed, 750);
        EXPECT_EQ(r.vehicleSpeed, 36);
        EXPECT_NEAR(r.batteryVoltage, 12.58, 1e-9);
        EXPECT_NEAR(r.coolantTemperature, 83, 1e-9);
        EXPECT_EQ(fieldText(f.text, Field::IgnitionAdvance), "7FFF");
        EXPECT_EQ(fieldText(f.text, Field::InjectionPulseWidth), "FFFF");
        EXPECT_NEAR(r.instantConsumption, 9.13, 1e-9);  // 3.287 L/h at 36 km/h
        EXPECT_FALSE(r.consumptionPerHour);
        EXPECT_EQ(r.clockHour, 14);
        EXPECT_EQ(r.clockMinute, 5);
        // 36 km/h is 0.01 km a second, from the first cycle on.
        const double seconds = f.at - run.frames.front().at;
        EXPECT_NEAR(r.distance, 0.01 * seconds, 0.051);
        EXPECT_NEAR(r.fuelUsed, fuelRate * seconds / 3600, 0.0051);
        if (r.distance >= 0.1) {
            EXPECT_NEAR(r.averageConsumption, 9.13, 0.011);
        }
    }

    // Codes on request, then cleared: the fault field follows.
    ASSERT_TRUE(run.driver().readCodes());
    run.runUntil(33);
    ASSERT_EQ(run.eventsOf(ObdEvent::Kind::Codes).size(), 1u);
    const ObdEvent codes = run.eventsOf(ObdEvent::Kind::Codes)[0];
    EXPECT_TRUE(codes.ok);
    EXPECT_EQ(codes.stored, std::vector<std::string>{"P0133"});
    EXPECT_EQ(codes.pending, std::vector<std::string>{"P0300"});
    ASSERT_TRUE(run.driver().clearCodes());
    run.runUntil(36);
    ASSERT_EQ(run.eventsOf(ObdEvent::Kind::Cleared).size(), 1u);
    EXPECT_TRUE(run.eventsOf(ObdEvent::Kind::Cleared)[0].ok);
    EXPECT_EQ(run.count("04"), 1);
    EXPECT_EQ(decodeFrameText(run.frames.back().text).faultCode, "0000");
}

// The same car without the air mass: no fuel parameter at all.
std::optional<std::string> carWithoutFuel(const std::string &command, int nth, double at)
{
    if (command == "0100") return "41 00 08 1C 00 01\r\r>";  // 05 0C 0D 0E 20
    return car(command, nth, at);
}

TEST(ObdDriver, WithoutAFuelParameterTheFuelIsNotGivenNeverZero)
{
    DriverRun run(carWithoutFuel);
    run.start();
    run.runUntil(10);
    ASSERT_GT(run.frames.size(), 5u);
    EXPECT_EQ(run.count("0110"), 0);
    for (const Field f : {Field::InstantConsumption, Field::FuelUsed, Field::AverageConsumption}) {
        const RawReading raw = decodeFrameRaw(run.frames.back().text);
        EXPECT_FALSE(raw.given(f)) << static_cast<int>(f);
    }
    EXPECT_GT(decodeFrameText(run.frames.back().text).distance, 0);
}

TEST(ObdDriver, ErrorsTheUserCanActOn)
{
    struct Case {
        const char *name;
        Script script;
        ObdError error;
        std::string detail;
    };
    const Case cases[] = {
        {"no answer at all",
         [](const std::string &, int, double) { return std::optional<std::string>(); },
         ObdError::NoAnswer, ""},
        {"garbage at a wrong baud rate",
         [](const std::string &, int, double) {
             return std::optional<std::string>("\x8f%\x13x\xe1#>");
         },
         ObdError::NoAnswer, "garbled"},
        {"ignition off",
         [](const std::string &c, int n, double) {
             return c == "0100" ? std::optional<std::string>("SEARCHING...\rUNABLE TO CONNECT\r\r>")
                                : car(c, n);
         },
         ObdError::CannotConnect, "UNABLE TO CONNECT"},
        {"search without end",
         [](const std::string &c, int n, double) {
             return c == "0100" ? std::optional<std::string>("SEARCHING...\r") : car(c, n);
         },
         ObdError::CannotConnect, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DriverRun run(c.script);
        run.start();
        run.runUntil(60);
        EXPECT_EQ(run.driver().state(), ObdState::Failed);
        const auto errors = run.eventsOf(ObdEvent::Kind::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].error, c.error);
        EXPECT_EQ(errors[0].text, c.detail);
        EXPECT_TRUE(run.frames.empty());
        EXPECT_FALSE(run.driver().readCodes());
    }
}

TEST(ObdDriver, AnAdapterGoneQuietIsSetUpAnewAndTheTripGoesOn)
{
    // Silent from 10 s to 20 s.
    DriverRun run([](const std::string &c, int n, double now) {
        return now > 10 && now < 20 ? std::nullopt : car(c, n);
    });
    run.start();
    run.runUntil(60);
    const auto errors = run.eventsOf(ObdEvent::Kind::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, ObdError::Lost);
    EXPECT_EQ(run.count("ATZ"), 2);
    EXPECT_EQ(run.driver().state(), ObdState::Connected);
    // The counters carry on over the gap.
    double before = 0;
    for (const TimedFrame &f : run.frames) {
        const double distance = decodeFrameText(f.text).distance;
        EXPECT_GE(distance, before);
        before = distance;
    }
    EXPECT_NEAR(before, 0.01 * (run.frames.back().at - run.frames.front().at), 0.051);
}

TEST(ObdDriver, AnswersOutOfStepAreNotTakenForTheCurrentCommand)
{
    ObdDriver d([] { return std::pair{0, 0}; });
    EXPECT_EQ(d.start(0), "ATZ\r");
    // Left over from before the reset: a value, an OK.
    EXPECT_EQ(d.received("41 0C 0E C0\r\r>", 0.1), "");
    EXPECT_EQ(d.received("OK\r\r>", 0.2), "");
    EXPECT_EQ(d.received("\r\rELM327 v1.5\r\r>", 0.9), "ATE0\r");
    // STOPPED: commands may still be queued behind a stalled one; the next
    // command waits for 0.3 s of silence, and what comes meanwhile is dropped.
    EXPECT_EQ(d.received("STOPPED\r\r>", 1.0), "");
    EXPECT_EQ(d.tick(1.2), "");
    EXPECT_EQ(d.received("OK\r\r>", 1.25), "");
    EXPECT_EQ(d.tick(1.5), "");
    EXPECT_EQ(d.tick(1.56), "ATL0\r");
    for (const char *next : {"ATS0\r", "ATH0\r", "ATSP0\r", "0100\r"})
        EXPECT_EQ(d.received("OK\r\r>", 2), next);
    // The last setting's OK once more is no answer to the request.
    EXPECT_EQ(d.received("OK\r\r>", 2.1), "");
    EXPECT_EQ(d.state(), ObdState::Initialising);
    EXPECT_EQ(d.received("SEARCHING...\r41 00 08 18 00 00\r\r>", 3), "0902\r");
    EXPECT_EQ(d.state(), ObdState::Connected);
}

TEST(ObdDriver, TheNextDeadlineIsTheAnswerDueOrTheEndOfTheSilenceAwaited)
{
    ObdDriver d([] { return std::pair{0, 0}; });
    EXPECT_EQ(d.nextDeadline(), std::nullopt);
    EXPECT_EQ(d.start(0), "ATZ\r");
    EXPECT_EQ(d.nextDeadline(), 3);  // the reset takes longest
    EXPECT_EQ(d.received("\r\rELM", 0.5), "");
    EXPECT_EQ(d.nextDeadline(), 3);  // a piece of the answer changes nothing
    EXPECT_EQ(d.received("327 v1.5\r\r>", 0.9), "ATE0\r");
    EXPECT_DOUBLE_EQ(*d.nextDeadline(), 2.9);
    // After STOPPED: 0.3 s from the last byte.
    EXPECT_EQ(d.received("STOPPED\r\r>", 1.0), "");
    EXPECT_DOUBLE_EQ(*d.nextDeadline(), 1.3);
    EXPECT_EQ(d.received("OK\r\r>", 1.25), "");
    EXPECT_DOUBLE_EQ(*d.nextDeadline(), 1.55);
    EXPECT_EQ(d.tick(1.56), "ATL0\r");
    EXPECT_DOUBLE_EQ(*d.nextDeadline(), 3.56);

    // A silent adapter: the reset twice, then nothing more to wait for.
    ObdDriver silent([] { return std::pair{0, 0}; });
    EXPECT_EQ(silent.start(0), "ATZ\r");
    EXPECT_EQ(silent.tick(3), "ATZ\r");
    EXPECT_EQ(silent.tick(6), "");
    EXPECT_EQ(silent.state(), ObdState::Failed);
    EXPECT_EQ(silent.nextDeadline(), std::nullopt);
}

}  // namespace
