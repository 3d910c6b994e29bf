#include "recording/ReplayTimeline.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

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

std::optional<QDateTime> savedTimeFromName(const QString &fileName)
{
    static const QRegularExpression stamp(
        QStringLiteral("(\\d{4})年(\\d{1,2})月(\\d{1,2})日(\\d{1,2})时(\\d{1,2})分(\\d{1,2})秒"));
    const QRegularExpressionMatch m = stamp.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    const auto number = [&](int i) { return m.captured(i).toInt(); };
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QDateTime recordingStart(const QDateTime &savedAt, double durationSeconds, int hour, int minute)
{
    const qint64 durationMs =
        std::isfinite(durationSeconds) && durationSeconds > 0 ? qint64(durationSeconds * 1000) : 0;
    const QDateTime expected = savedAt.addMSecs(-durationMs);
    const QTime clock(hour, minute);
    if (!clock.isValid()) return expected;
    // The clock's time on the expected day, the day before or the day after:
    // the one nearest to when the recording must have begun.
    QDateTime best;
    for (int days : {-1, 0, 1}) {
        const QDateTime candidate(expected.date().addDays(days), clock);
        if (!best.isValid() ||
            std::llabs(candidate.msecsTo(expected)) < std::llabs(best.msecsTo(expected)))
            best = candidate;
    }
    return best;
}
