#include "acquisition/LiveSession.h"

#include "common/NumberText.h"
#include "frame/AcquisitionSink.h"
#include "frame/FrameDecoder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {}  // namespace

void LiveSession::addObserver(AcquisitionSink &observer)
{
    m_observers.push_back(&observer);
}

void LiveSession::removeObserver(AcquisitionSink &observer)
{
    std::erase(m_observers, &observer);
}

void LiveSession::begin(FrameSource &source)
{
    // The session is free before the source that held it is asked to stop:
    // its end() then finds nothing to give back.
    FrameSource *before = std::exchange(m_source, nullptr);
    if (before && before != &source) before->stopFeeding();
    m_source = &source;
    m_check.reset();
}

void LiveSession::end(FrameSource &source)
{
    if (m_source == &source) m_source = nullptr;
}

void LiveSession::feedBytes(FrameSource &source, std::string_view bytes, double receivedAt)
{
    if (&source != m_source) return;
    for (const char byte : bytes)
        if (m_assembler.push(static_cast<std::uint8_t>(byte)))
            deliver(m_assembler.frame(), receivedAt);
}

void LiveSession::feedLine(FrameSource &source, std::string_view line)
{
    if (&source == m_source) deliver(line, 0);
}

void LiveSession::deliver(std::string_view frameText, double receivedAt)
{
    // The receive text gets the line first, so whatever watches it sees the
    // fields of the previous reading.
    for (AcquisitionSink *observer : m_observers) observer->appendReceiveLine(frameText);
    const std::optional<TripReading> reading = decodeFrame(frameText, m_check, receivedAt);
    if (!reading) return;
    // The start values are the numbers the fields show for the first reading.
    if (!m_tripStart.captured)
        m_tripStart = {shownNumber(reading->distance), shownNumber(reading->fuelUsed), true};
    for (AcquisitionSink *observer : m_observers) observer->publishReading(*reading);
}
