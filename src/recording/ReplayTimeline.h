#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// The recording's own timeline, on which a replay puts its frames: frame n
/// (0-based) at the recording's start plus n frame intervals of the port's
/// baud rate, so the curves show the drive as it was driven, whatever the
/// speed of the replay. The data file holds no times of its own: the start
/// comes from recordingStart.
struct ReplayTimeline {
    double startSeconds = 0;  // since the epoch, as the chart's time axis reads it
    int baud = 1200;

    /// The time of frame @p frame.
    double frameTime(qint64 frame) const;
    /// True for the first frame at or after each 2 s of the timeline (2 s,
    /// 4 s, ...): the chart's annotation follows it, as one follows every 2 s
    /// of live reception.
    bool annotatesFrame(qint64 frame) const;
};

/// The moment a recording was saved, from the date and time stamp its file
/// name carries ("行车数据2009年3月7日14时5分9秒.DAT", local time); none when
/// the name holds no such stamp or it is no real moment.
std::optional<QDateTime> savedTimeFromName(const QString &fileName);

/// When a recording's first frame was read: the trip computer's clock
/// @p hour : @p minute of that frame, on the day that puts it nearest to
/// @p savedAt less the recording's @p durationSeconds (a drive that went
/// past midnight began the day before it was saved). A clock that is no
/// time of day gives @p savedAt less the duration.
QDateTime recordingStart(const QDateTime &savedAt, double durationSeconds, int hour, int minute);
