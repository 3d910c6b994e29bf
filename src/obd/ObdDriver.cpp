#include "obd/ObdDriver.h"

#include <algorithm>

namespace {

// How long an answer may take. The reset reboots the adapter; the first
// request after it starts the protocol search, which tries one bus after
// the other; codes come in several frames; the clearing takes the
// controller a while.
constexpr double kAnswerSeconds = 2;
constexpr double kResetSeconds = 3;
constexpr double kSearchSeconds = 15;
constexpr double kCodesSeconds = 5;
// After "STOPPED" the adapter may still work off commands that queued up
// behind a stalled one: the next command waits for this long a silence, or
// it would interrupt them in turn, one behind for ever.
constexpr double kQuietSeconds = 0.3;
// Poll requests without an answer in a row before the adapter is set up anew.
constexpr int kSilentToRestart = 5;

// Echo, line feeds, spaces, headers off; protocol automatic. Each is
// optional: a clone that answers "?" still works, the answers are read in
// every form.
constexpr const char *kSettings[] = {"ATE0", "ATL0", "ATS0", "ATH0", "ATSP0"};

}  // namespace

ObdDriver::ObdDriver(LocalClock clock) : m_clock(std::move(clock)) {}

std::string ObdDriver::start(double now)
{
    m_queue.clear();
    m_current.reset();
    m_reader.clear();
    m_supported.clear();
    m_storedCodes.clear();
    m_settingsAnswered = 0;
    m_silentInARow = 0;
    m_inCycle = false;
    m_wantCodes = m_wantClear = false;
    m_pollingStarted = false;
    m_retrying = false;
    m_waitingForQuiet = false;
    setState(ObdState::Initialising);
    queueInitialisation();
    return sendNext(now);
}

void ObdDriver::queueInitialisation()
{
    m_queue.push_back({Step::Reset, "ATZ", {}});
    for (const char *setting : kSettings) m_queue.push_back({Step::Setting, setting, {}});
    m_queue.push_back({Step::Probe, "0100", {}});
}

bool ObdDriver::readCodes()
{
    if (m_state != ObdState::Connected) return false;
    m_wantCodes = true;
    return true;
}

bool ObdDriver::clearCodes()
{
    if (m_state != ObdState::Connected) return false;
    m_wantClear = true;
    return true;
}

std::string ObdDriver::received(std::string_view bytes, double now)
{
    if (m_waitingForQuiet) {
        // Answers to commands already given up: the silence starts anew.
        m_quietFrom = now + kQuietSeconds;
        return {};
    }
    if (!m_current) return {};
    m_reader.push(bytes);
    while (const auto text = m_reader.take()) {
        const ElmAnswer answer = parseAnswer(*text, m_current->command);
        // An answer to an earlier command that timed out: the answer to
        // this one is still to come.
        if (isStale(answer)) continue;
        m_silentInARow = 0;
        handle(answer);
        if (answer.status == ElmStatus::Stopped) {
            m_waitingForQuiet = true;
            m_quietFrom = now + kQuietSeconds;
            return {};
        }
        return sendNext(now);
    }
    return {};
}

std::string ObdDriver::tick(double now)
{
    if (m_waitingForQuiet) {
        if (now < m_quietFrom) return {};
        m_waitingForQuiet = false;
        return sendNext(now);
    }
    if (!m_current || now < m_deadline) return {};
    handleTimeout(now);
    return sendNext(now);
}

std::optional<double> ObdDriver::nextDeadline() const
{
    if (m_waitingForQuiet) return m_quietFrom;
    if (m_current) return m_deadline;
    return std::nullopt;
}

std::string ObdDriver::sendNext(double now)
{
    if (m_state != ObdState::Initialising && m_state != ObdState::Connected) return {};
    if (m_current) return {};
    if (m_queue.empty() && m_state == ObdState::Connected) planNext(now);
    if (m_queue.empty()) return {};

    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    m_attempts = m_retrying ? m_attempts + 1 : 1;
    m_retrying = false;
    double wait = kAnswerSeconds;
    switch (m_current->step) {
        case Step::Reset:
            wait = kResetSeconds;
            break;
        case Step::Probe:
            wait = kSearchSeconds;
            break;
        case Step::VehicleId:
        case Step::StartCodes:
        case Step::StoredCodes:
        case Step::PendingCodes:
        case Step::Clear:
            wait = kCodesSeconds;
            break;
        default:
            break;
    }
    m_deadline = now + wait;
    // Whatever came before this command cannot answer it.
    m_reader.clear();
    return m_current->command + "\r";
}

void ObdDriver::planNext(double now)
{
    if (m_inCycle) {
        m_inCycle = false;
        ObdCycleValues values = m_polling.finishCycle(now);
        values.faultCode = m_storedCodes.empty() ? std::string() : m_storedCodes.front();
        if (m_clock) std::tie(values.clockHour, values.clockMinute) = m_clock();
        {
            ObdEvent e;
            e.kind = ObdEvent::Kind::Frame;
            e.text = encodeFrame(values);
            event(std::move(e));
        }
    }
    if (std::exchange(m_wantClear, false)) m_queue.push_back({Step::Clear, "04", {}});
    if (std::exchange(m_wantCodes, false)) {
        m_queue.push_back({Step::StoredCodes, "03", {}});
        m_queue.push_back({Step::PendingCodes, "07", {}});
    }
    if (!m_queue.empty()) return;
    if (!std::exchange(m_pollingStarted, true)) m_polling.reset(m_supported);
    for (const ObdPolling::Request &r : m_polling.nextCycle())
        m_queue.push_back({Step::Poll, r.command, r});
    m_inCycle = !m_queue.empty();
}

void ObdDriver::handleTimeout(double now)
{
    const Pending current = std::move(*m_current);
    m_current.reset();
    m_reader.clear();
    switch (current.step) {
        case Step::Reset:
            if (m_attempts < kResetAttempts) {
                m_queue.push_front(current);
                m_retrying = true;
            } else {
                fail(ObdError::NoAnswer, "");
            }
            break;
        case Step::Setting:
            settingDone();
            break;
        case Step::Probe:
            // The search has had its time: no bus answered.
            fail(ObdError::CannotConnect, "");
            break;
        case Step::Poll:
            m_polling.take(current.request, std::nullopt);
            if (++m_silentInARow >= kSilentToRestart) {
                // The adapter has gone quiet (a lost prompt, a hung clone):
                // set it up anew; the trip goes on where it was.
                m_silentInARow = 0;
                {
                    ObdEvent e;
                    e.kind = ObdEvent::Kind::Error;
                    e.error = ObdError::Lost;
                    event(std::move(e));
                }
                m_queue.clear();
                m_inCycle = false;
                m_settingsAnswered = 0;
                setState(ObdState::Initialising);
                queueInitialisation();
            }
            break;
        case Step::StoredCodes:
            m_readStored.reset();
            break;
        case Step::PendingCodes:
            codesRead(std::nullopt);
            break;
        case Step::Clear: {
            ObdEvent e;
            e.kind = ObdEvent::Kind::Cleared;
            e.ok = false;
            event(std::move(e));
        } break;
        default:
            break;  // the VIN or the codes at start: go on without them
    }
    (void)now;
}

void ObdDriver::fail(ObdError error, std::string detail)
{
    m_queue.clear();
    m_current.reset();
    setState(ObdState::Failed);
    {
        ObdEvent e;
        e.kind = ObdEvent::Kind::Error;
        e.error = error;
        e.text = std::move(detail);
        event(std::move(e));
    }
}

void ObdDriver::setState(ObdState state)
{
    if (state == m_state) return;
    m_state = state;
    {
        ObdEvent e;
        e.kind = ObdEvent::Kind::State;
        e.state = state;
        event(std::move(e));
    }
}
