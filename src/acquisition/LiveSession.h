#pragma once

#include "acquisition/FrameAssembler.h"
#include "frame/FrameCheck.h"
#include "frame/FrameInput.h"

#include <string_view>
#include <vector>

class AcquisitionSink;

/// The trip's start values, captured from the first reading after a reset,
/// whatever they are: counters that start the trip at 0 (a trip computer just
/// reset, every OBD-II adapter session) count from 0.
struct TripStart {
    double distance = 0;  ///< km
    double fuel = 0;      ///< L
    bool captured = false;
};

/// The one frame path of the program. The source that began last (the
/// serial reception, a replay, or any other FrameSource) feeds it bytes or
/// frame lines; it assembles the frames, hands each frame's text to its
/// observers, decodes the frame once, sets aside what cannot be true, takes
/// the trip's start values from the first reading after a reset, and hands
/// the reading to its observers: the live display and, through it, the
/// fault alert and history.
class LiveSession : public FrameInput {
public:
    /// @p observer hears every frame from now on, after those added before.
    void addObserver(AcquisitionSink &observer);
    void removeObserver(AcquisitionSink &observer);

    void begin(FrameSource &source) override;
    void end(FrameSource &source) override;
    void feedBytes(FrameSource &source, std::string_view bytes, double receivedAt) override;
    void feedLine(FrameSource &source, std::string_view line) override;

    /// The source feeding now; null when none does.
    const FrameSource *source() const { return m_source; }
    /// What the frame check has set aside since the current source began.
    const FrameCheck &check() const { return m_check; }
    const FrameAssembler &assembler() const { return m_assembler; }

    const TripStart &tripStart() const { return m_tripStart; }
    /// The next reading starts the trip anew.
    void resetTrip() { m_tripStart = {}; }

private:
    void deliver(std::string_view frameText, double receivedAt);

    FrameAssembler m_assembler;
    FrameCheck m_check;
    TripStart m_tripStart;
    FrameSource *m_source = nullptr;
    std::vector<AcquisitionSink *> m_observers;
};
