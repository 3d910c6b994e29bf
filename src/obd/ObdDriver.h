#pragma once

#include "obd/ElmAnswer.h"
#include "obd/ObdPolling.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class ObdState { Idle, Initialising, Connected, Failed };

enum class ObdError {
    NoAnswer,       ///< the adapter does not answer, or only with garbage: wrong port or baud
    CannotConnect,  ///< the adapter found no protocol: the ignition is probably off
    Lost,           ///< answers stopped coming while polling; the adapter is set up anew
};

/// Something the caller may want to show.
struct ObdEvent {
    enum class Kind {
        State,        ///< state
        Error,        ///< error, detail: what the adapter said, if anything
        VehicleId,    ///< text: the VIN
        StoredCodes,  ///< stored: the codes read at connection
        Codes,        ///< stored, pending, ok: the codes read on request
        Cleared,      ///< ok: whether the car confirmed the clearing
        Frame,        ///< text: the frame text of a poll cycle
    };
    Kind kind = Kind::State;
    ObdState state = ObdState::Idle;
    ObdError error = ObdError::NoAnswer;
    std::string text;
    std::vector<std::string> stored;
    std::vector<std::string> pending;
    bool ok = false;
};

/// Talks to an ELM327-compatible adapter, without any port or timer of its
/// own: the caller writes each command returned, feeds what the port
/// receives, and calls tick() now and then for timeouts. Time is seconds of
/// a steady clock. The driver resets and sets up the adapter, finds out which
/// parameters the car supports, reads the VIN and the stored codes, then
/// polls the values cycle after cycle and sums each cycle up in a frame text.
class ObdDriver {
public:
    /// The local time of day, hour and minute, for the frames' clock.
    using LocalClock = std::function<std::pair<int, int>()>;
    explicit ObdDriver(LocalClock clock);

    /// Starts (or starts again) from the reset: the command to write.
    std::string start(double now);
    /// Takes received bytes: the next command to write, or nothing.
    std::string received(std::string_view bytes, double now);
    /// Handles a missing answer: the next command to write, or nothing.
    std::string tick(double now);
    /// When tick() next has something to do: the current command's answer
    /// is due, or the silence awaited after "STOPPED" ends (it moves on as
    /// bytes come in). None while nothing waits for time, so the caller
    /// needs no timer then.
    std::optional<double> nextDeadline() const;

    /// Reads the stored and pending codes after the current cycle; false
    /// when not connected.
    bool readCodes();
    /// Clears the codes (service 04) after the current cycle; false when not
    /// connected. The caller has asked the user first.
    bool clearCodes();

    ObdState state() const { return m_state; }
    const std::set<std::uint8_t> &supported() const { return m_supported; }
    /// What happened since the last call.
    std::vector<ObdEvent> takeEvents() { return std::exchange(m_events, {}); }

private:
    enum class Step {
        Reset,
        Setting,
        Probe,
        Support,
        VehicleId,
        StartCodes,
        Poll,
        StoredCodes,
        PendingCodes,
        Clear,
    };
    struct Pending {
        Step step;
        std::string command;
        ObdPolling::Request request;
    };

    void queueInitialisation();
    std::string sendNext(double now);
    /// The queue is empty: the cycle ends in a frame, then what was asked
    /// for, then the next cycle.
    void planNext(double now);
    void handle(const ElmAnswer &answer);
    void handleTimeout(double now);
    bool isStale(const ElmAnswer &answer) const;
    void settingDone();
    void probeAnswered(const ElmAnswer &answer, const Pending &current);
    void connected();
    void codesRead(const std::optional<std::vector<std::string>> &pending);
    void fail(ObdError error, std::string detail);
    void setState(ObdState state);
    void event(ObdEvent e) { m_events.push_back(std::move(e)); }

    // Sends of the reset before the adapter counts as silent.
    static constexpr int kResetAttempts = 2;

    LocalClock m_clock;
    ObdState m_state = ObdState::Idle;
    ElmAnswerReader m_reader;
    std::deque<Pending> m_queue;
    std::optional<Pending> m_current;
    double m_deadline = 0;
    int m_attempts = 0;          // of the current command
    int m_settingsAnswered = 0;  // settings answered OK or ?
    int m_silentInARow = 0;      // polling commands without an answer
    bool m_inCycle = false;
    bool m_retrying = false;
    bool m_waitingForQuiet = false;  // after STOPPED, until m_quietFrom
    double m_quietFrom = 0;
    bool m_pollingStarted = false;
    bool m_wantCodes = false;
    bool m_wantClear = false;
    std::set<std::uint8_t> m_supported;
    std::vector<std::string> m_storedCodes;
    std::optional<std::vector<std::string>> m_readStored;
    ObdPolling m_polling;
    std::vector<ObdEvent> m_events;
};
