#pragma once

#include "obd/ElmAnswer.h"
#include "obd/ObdFrame.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// What the poll cycles ask for and what they have read: the fast values
/// (engine speed, speed, fuel rate or else air mass) every cycle, the slow
/// ones (coolant, advance, voltage) one a cycle in turn, all of them in the
/// first cycle. Only parameters the car says it supports are asked for; one
/// that keeps answering NO DATA is dropped, so it never holds up the others.
class ObdPolling {
public:
    /// One request of a cycle: a service 01 parameter, or the adapter's
    /// own voltage reading (AT RV) when @p pid is 0.
    struct Request {
        std::uint8_t pid = 0;
        std::string command;
    };

    /// Starts anew for a car supporting @p supported.
    void reset(const std::set<std::uint8_t> &supported);
    /// The requests of the next cycle, in order.
    std::vector<Request> nextCycle();
    /// Takes the answer to @p request (none: it timed out).
    void take(const Request &request, const std::optional<ElmAnswer> &answer);
    /// Ends the cycle at @p now: the values read, the trip counters carried on.
    ObdCycleValues finishCycle(double now);

    /// The parameters still polled (AT RV as 0).
    std::set<std::uint8_t> polled() const;

private:
    bool usable(std::uint8_t pid) const;
    std::optional<std::uint8_t> fuelSource() const;
    void setValue(std::uint8_t pid, std::optional<double> value);

    std::set<std::uint8_t> m_supported;
    std::map<std::uint8_t, int> m_misses;  // NO DATA in a row, by parameter
    std::set<std::uint8_t> m_dropped;
    bool m_firstCycle = true;
    std::size_t m_slowTurn = 0;
    ObdCycleValues m_values;
    TripIntegrator m_trip;
};
