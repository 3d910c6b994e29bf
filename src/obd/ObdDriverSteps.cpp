/*
 * Turns each answer of the adapter into the driver's next move. handle() takes the outstanding
 * command out of m_current and branches on its step; the steps put follow-up commands into the
 * shared m_queue and report results as events. isStale() reads m_current, so it has to be asked
 * before handle() empties it. A usable probe answer leads through connected() to the support, VIN
 * and stored code requests, a hopeless one to fail().
 */
#include "obd/ObdDriver.h"

#include "frame/FrameText.h"
#include "obd/ObdFormulas.h"
#include "obd/TroubleCodes.h"

#include <algorithm>

// What the answer to each step of the driver does: the set-up, the support
// queries, the VIN and the codes, the poll values, the clearing.

namespace {

// Sends of the first request before the car counts as unreachable.
constexpr int kProbeAttempts = 2;

// Names the same five statuses on which probeAnswered() gives up at once; for the rest the text is
// empty.
const char *statusText(ElmStatus s)
{
    switch (s) {
        case ElmStatus::NoData:
            return "NO DATA";
        case ElmStatus::UnableToConnect:
            return "UNABLE TO CONNECT";
        case ElmStatus::CanError:
            return "CAN ERROR";
        case ElmStatus::BusError:
            return "BUS ERROR";
        case ElmStatus::Error:
            return "ERROR";
        default:
            return "";
    }
}

// The length is tested first because std::equal reads as many bytes as the prefix has. A match on
// two bytes also lets callers use begin() + 2 without a check of their own.
bool startsWith(const ObdMessage &m, std::initializer_list<std::uint8_t> prefix)
{
    return m.bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), m.bytes.begin());
}

}  // namespace

bool ObdDriver::isStale(const ElmAnswer &answer) const
{
    const std::string &c = m_current->command;
    if (m_current->step == Step::Reset) {
        // The reset answers with its banner ("ELM327 v1.5"); values or a
        // bare OK come from a command before it (the adapter was still
        // busy), except from a clone without a banner, taken at the last
        // attempt.
        const bool banner = std::any_of(
            answer.textLines.begin(), answer.textLines.end(), [](const std::string &line) {
                return std::any_of(line.begin(), line.end(),
                                   [](char ch) { return ch != ' ' && hexDigitValue(ch) < 0; });
            });
        const bool lastAttempt = m_attempts >= kResetAttempts;
        return !((answer.status == ElmStatus::Text && banner) ||
                 (answer.status == ElmStatus::Ok && lastAttempt));
    }
    // Answers to AT settings are never held stale, and a command under two characters has no
    // service to compare.
    if (c.starts_with("AT") || c.size() < 2) return false;
    // A request is answered with data or a complaint, never with OK: that
    // answers an earlier setting.
    if (answer.status == ElmStatus::Ok) return true;
    if (answer.status != ElmStatus::Data) return false;
    // For "010C" the service is 01 and the response 41, so 41 0C fits and 41 0D is stale; "03" has
    // no parameter and accepts a message starting with 43. A refusal, 7F and the service, also
    // belongs to the request.
    const auto service = static_cast<std::uint8_t>(parseHexDigits(c.data(), 2));
    const auto response = static_cast<std::uint8_t>(service + 0x40);
    const bool withPid = c.size() >= 4 && (service == 0x01 || service == 0x09);
    const auto pid = static_cast<std::uint8_t>(withPid ? parseHexDigits(c.data() + 2, 2) : 0);
    return std::none_of(answer.messages.begin(), answer.messages.end(), [&](const ObdMessage &m) {
        return startsWith(m, {0x7F, service}) ||
               (withPid ? startsWith(m, {response, pid}) : startsWith(m, {response}));
    });
}

void ObdDriver::handle(const ElmAnswer &answer)
{
    // m_current must hold a command here. It is moved out first, so the step works on its own
    // copy.
    const Pending current = std::move(*m_current);
    m_current.reset();
    switch (current.step) {
        case Step::Reset:
            break;  // any banner will do
        case Step::Setting:
            if (answer.status == ElmStatus::Ok || answer.status == ElmStatus::Unknown)
                ++m_settingsAnswered;
            settingDone();
            break;
        case Step::Probe:
            probeAnswered(answer, current);
            break;
        case Step::Support:
            for (const ObdMessage &m : answer.messages)
                if (current.request.pid && startsWith(m, {0x41, current.request.pid}))
                    obd::addSupported(m_supported, current.request.pid,
                                      {m.bytes.begin() + 2, m.bytes.end()});
            // Parameter 40 is the last bit of the 0120 bitmap and tells that 0140 can be asked,
            // which covers module voltage (42) and fuel rate (5E). At the front of the queue it
            // runs before the VIN and codes still waiting.
            if (current.request.pid == 0x20 && m_supported.contains(0x40))
                m_queue.push_front({Step::Support, "0140", {0x40, {}}});
            break;
        case Step::VehicleId:
            if (const auto vin = vehicleId(answer)) {
                ObdEvent e;
                e.kind = ObdEvent::Kind::VehicleId;
                e.text = *vin;
                event(std::move(e));
            }
            break;
        case Step::StartCodes:
            if (const auto codes = troubleCodes(answer, 0x03)) {
                m_storedCodes = *codes;
                {
                    ObdEvent e;
                    e.kind = ObdEvent::Kind::StoredCodes;
                    e.stored = *codes;
                    e.ok = true;
                    event(std::move(e));
                }
            }
            break;
        case Step::Poll:
            m_polling.take(current.request, answer);
            break;
        case Step::StoredCodes:
            // Held back until the pending codes come, because codesRead() reports both in one
            // event.
            m_readStored = troubleCodes(answer, 0x03);
            break;
        case Step::PendingCodes:
            codesRead(troubleCodes(answer, 0x07));
            break;
        case Step::Clear: {
            // 44 is service 04 plus 40. One confirming message is enough; without it the known
            // codes stay.
            const bool ok = std::any_of(answer.messages.begin(), answer.messages.end(),
                                        [](const ObdMessage &m) { return startsWith(m, {0x44}); });
            if (ok) m_storedCodes.clear();
            {
                ObdEvent e;
                e.kind = ObdEvent::Kind::Cleared;
                e.ok = ok;
                event(std::move(e));
            }
            break;
        }
    }
}

void ObdDriver::settingDone()
{
    // The settings over and none answered OK or "?": what comes back is no
    // adapter's answer (a wrong baud rate garbles every byte).
    const bool last = m_queue.empty() || m_queue.front().step != Step::Setting;
    // Settings must stand together in the queue, since the last one is recognised by what follows
    // it. A single answered setting is enough to go on.
    if (last && m_settingsAnswered == 0) fail(ObdError::NoAnswer, "garbled");
}

// A single message with 41 00 connects, whatever the status says. Otherwise a clear complaint
// fails at once and only unclear answers are retried.
void ObdDriver::probeAnswered(const ElmAnswer &answer, const Pending &current)
{
    bool any = false;
    for (const ObdMessage &m : answer.messages)
        if (startsWith(m, {0x41, 0x00})) {
            obd::addSupported(m_supported, 0x00, {m.bytes.begin() + 2, m.bytes.end()});
            any = true;
        }
    if (any) {
        connected();
        return;
    }
    switch (answer.status) {
        case ElmStatus::UnableToConnect:
        case ElmStatus::NoData:
        case ElmStatus::CanError:
        case ElmStatus::BusError:
        case ElmStatus::Error:
            fail(ObdError::CannotConnect, statusText(answer.status));
            return;
        default:
            break;
    }
    // Interrupted, damaged or garbled: ask once more.
    if (m_attempts < kProbeAttempts) {
        m_queue.push_front(current);
        m_retrying = true;
    } else {
        fail(ObdError::CannotConnect, "");
    }
}

void ObdDriver::connected()
{
    // Parameter 20 is the last bit of the 0100 bitmap (0 + 3 * 8 + 7 + 1 = 32) and says whether
    // 0120 can be asked.
    if (m_supported.contains(0x20)) m_queue.push_back({Step::Support, "0120", {0x20, {}}});
    m_queue.push_back({Step::VehicleId, "0902", {}});
    m_queue.push_back({Step::StartCodes, "03", {}});
    setState(ObdState::Connected);
}

void ObdDriver::codesRead(const std::optional<std::vector<std::string>> &pending)
{
    // Tests whether both lists were read, not whether they hold codes: two empty lists are ok. A
    // failed reading goes out as an empty list, so only this flag tells the two apart.
    const bool ok = m_readStored && pending;
    if (m_readStored) m_storedCodes = *m_readStored;
    {
        ObdEvent e;
        e.kind = ObdEvent::Kind::Codes;
        e.stored = m_readStored.value_or(std::vector<std::string>{});
        e.pending = pending.value_or(std::vector<std::string>{});
        e.ok = ok;
        event(std::move(e));
    }
    m_readStored.reset();
}
