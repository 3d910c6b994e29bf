#include "recording/ReplayTimeline.h"

namespace {
constexpr qint64 kBitsPerFrame = 28 * 10;
constexpr qint64 kAnnotationSeconds = 2;
constexpr int kDefaultBaud = 1200;

qint64 usableBaud(int baud)
{
    return baud > 0 ? baud : kDefaultBaud;
}

// Whole annotation periods from the timeline's start to frame @p frame, in
// integers so that no rounding moves a mark to a neighbouring frame.
qint64 marksBefore(qint64 frame, qint64 baud)
{
    return frame * kBitsPerFrame / (baud * kAnnotationSeconds);
}
}  // namespace

double frameIntervalSeconds(int baud)
{
    return static_cast<double>(kBitsPerFrame) / static_cast<double>(usableBaud(baud));
}

double ReplayTimeline::frameTime(qint64 frame) const
{
    return startSeconds +
           static_cast<double>(frame * kBitsPerFrame) / static_cast<double>(usableBaud(baud));
}

bool ReplayTimeline::annotatesFrame(qint64 frame) const
{
    if (frame <= 0) return false;
    const qint64 b = usableBaud(baud);
    return marksBefore(frame, b) > marksBefore(frame - 1, b);
}
