#pragma once

#include "frame/FaultCodeField.h"
#include "frame/FrameCheck.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The facts of a recording: how long and how far it went, what it used, how
// it was driven and which fault codes appeared. Computed in one pass over
// the recording's frames, from the raw field values, so that a data file's
// lines and the statistics list's rows of the same file give the same facts.

/// Engine-speed bands of the report's chart: engine off (0 r/min), then
/// 1-999, 1000-1999, ... 5000 and above.
inline constexpr int kEngineSpeedBandCount = 7;

/// Seconds one frame takes on the line at @p baud: 28 bytes of 10 bits.
/// A baud rate of 0 or less counts as 1200, the trip computer's rate.
double frameSecondsAtBaud(int baud);

struct TripFaultAppearance {
    std::string code;
    long long firstFrame = 0;  ///< frame number (from 1) of its first arrival
    int arrivals = 0;          ///< times it arrived (a code that stays counts once)
    long long frames = 0;      ///< frames that showed it, all arrivals together
    long long longestRun = 0;  ///< most frames in a row that showed it

    /// Shown in more than one frame in a row: a fault that lasted, not a
    /// code of one frame (which a disturbed line can make).
    bool persisted() const { return longestRun > 1; }

    bool operator==(const TripFaultAppearance &) const = default;
};

struct TripReport {
    long long frames = 0;
    double seconds = 0;   ///< frames x the frame interval
    double distance = 0;  ///< km: the last distance counter minus the first
    /// L: the last fuel counter minus the first; nothing when the frames did
    /// not give it (an adapter on a car without a fuel parameter).
    std::optional<double> fuel = 0.0;
    /// A counter went down between two frames (the trip computer was reset
    /// during the recording); distance and fuel are still last minus first.
    bool countersReset = false;
    /// L/100km from distance and fuel; nothing while the distance is not
    /// above 0 or without the fuel.
    std::optional<double> averageConsumption;
    int maxSpeed = 0;         ///< km/h
    double averageSpeed = 0;  ///< km/h, the mean over the frames
    double idlingShare = 0;   ///< 0..1: frames standing (0 km/h) with the engine running
    /// Degrees and V; nothing when no frame gave them (an adapter on a car
    /// without the parameter).
    std::optional<double> maxCoolant;
    std::optional<double> minBattery;
    std::vector<TripFaultAppearance> faults;  ///< in order of first arrival
    std::array<double, kEngineSpeedBandCount> bandSeconds{};
    /// Lines that are no whole frame (a cut last line): not in the facts.
    long long linesSkipped = 0;
    /// Whole frames that cannot be true (see FrameCheck): not in the facts.
    long long framesSetAside = 0;
    /// Says the frames are not the whole file (a load that was stopped);
    /// empty when they are.
    QString incompleteNote;

    bool operator==(const TripReport &) const = default;
};

/// Collects the facts frame by frame. A line that is no whole frame, and a
/// frame that cannot be true, is counted and left out, as the live displays
/// leave it out.
class TripReportBuilder {
public:
    /// The raw fields of one frame that the facts are made of.
    struct Sample {
        FaultCodeText faultCode;
        unsigned battery = 0;  // x 0.001 V
        unsigned coolant = 0;  // x 0.1 degrees
        unsigned engineSpeed = 0;
        unsigned speed = 0;     // km/h
        unsigned distance = 0;  // x 0.1 km
        unsigned fuel = 0;      // x 0.01 L
    };

    /// One line of a data file (line end removed).
    void addLine(std::string_view frameText);
    /// One frame already read into its fields (a row of the statistics
    /// list): counted when the frame check takes @p facts.
    void addFrame(const FrameFacts &facts, const Sample &sample);
    /// The facts of the frames added so far, at @p frameSeconds per frame.
    TripReport report(double frameSeconds) const;

private:
    void add(const Sample &s);

    FrameCheck m_check;
    long long m_frames = 0;
    unsigned m_firstDistance = 0, m_lastDistance = 0;
    unsigned m_firstFuel = 0, m_lastFuel = 0;
    bool m_countersReset = false;
    unsigned m_maxSpeed = 0;
    unsigned long long m_speedSum = 0;
    long long m_idlingFrames = 0;
    std::optional<unsigned> m_maxCoolant;
    std::optional<unsigned> m_minBattery;
    std::array<long long, kEngineSpeedBandCount> m_bandFrames{};
    FaultCodeText m_lastCode;
    std::vector<TripFaultAppearance> m_faults;
    std::size_t m_currentFault = 0;  ///< index of the fault shown now; size(): none
    long long m_currentRun = 0;      ///< frames in a row it has been shown
};

/// The names of the engine-speed bands, as the report shows them.
const std::array<QString, kEngineSpeedBandCount> &engineSpeedBandNames();

/// The facts as (item, value) texts, in the order the report shows them.
std::vector<std::pair<QString, QString>> tripReportItems(const TripReport &report);

/// The report as text: a title line, then one "item：value" line per fact,
/// lines ending in "\n".
QString tripReportText(const TripReport &report);
