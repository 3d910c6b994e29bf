#include "frame/TripReport.h"
#include "recording/ReplayTimeline.h"

#include <gtest/gtest.h>

namespace {

constexpr double kStart = 1700000000.0;

TEST(ReplayTimeline, FrameTimesFollowTheBaudRate)
{
    struct Case {
        int baud;
        qint64 frame;
        double seconds;  // after the replay's start
    };
    const Case cases[] = {
        {1200, 0, 0.0},   {1200, 1, 280.0 / 1200},
        {1200, 3, 0.7},   {1200, 372000, 86800.0},  // a day of driving
        {9600, 0, 0.0},   {9600, 1, 280.0 / 9600},
        {9600, 120, 3.5}, {9600, 372000, 10850.0},
        {0, 3, 0.7},  // no rate chosen: the trip computer's 1200 baud
    };
    for (const Case &c : cases) {
        const ReplayTimeline timeline{kStart, c.baud};
        EXPECT_NEAR(timeline.frameTime(c.frame) - kStart, c.seconds, 1e-6)
            << c.baud << " baud, frame " << c.frame;
    }
    EXPECT_NEAR(frameSecondsAtBaud(1200), 0.233333, 1e-6);
    EXPECT_NEAR(frameSecondsAtBaud(9600), 0.029167, 1e-6);
}

// One annotation per 2 s of the timeline, on the first frame at or after
// each mark: at 1200 baud frames 8 and 9 lie at 1.87 s and 2.1 s.
TEST(ReplayTimeline, AnnotationsFollowEveryTwoSecondsOfTheTimeline)
{
    struct Case {
        int baud;
        qint64 frames;
        qint64 firstAnnotated;
        qint64 annotations;
    };
    const Case cases[] = {
        {1200, 372000, 9, 43399},  // a day: 86,800 s
        {9600, 9600, 69, 139},     // 280 s
        {1200, 8, -1, 0},          // less than 2 s
        {75, 10, 1, 9},            // a frame every 3.7 s: every frame after the first
    };
    for (const Case &c : cases) {
        const ReplayTimeline timeline{kStart, c.baud};
        qint64 first = -1, count = 0;
        for (qint64 n = 0; n < c.frames; ++n) {
            if (!timeline.annotatesFrame(n)) continue;
            if (first < 0) first = n;
            ++count;
        }
        EXPECT_EQ(first, c.firstAnnotated) << c.baud << " baud";
        EXPECT_EQ(count, c.annotations) << c.baud << " baud";
    }
}

}  // namespace

// A recording's start: the first frame's clock on the day nearest to its
// save less its length; a name without a stamp or a clock that is no time
// of day falls back as documented.
TEST(ReplayTimeline, RecordingStartFromTheNameTheClockAndTheLength)
{
    EXPECT_EQ(savedTimeFromName(QStringLiteral("行车数据2009年3月7日14时5分9秒.DAT")),
              QDateTime(QDate(2009, 3, 7), QTime(14, 5, 9)));
    EXPECT_EQ(savedTimeFromName(QStringLiteral("/a/b/2024年12月31日23时59分59秒(2).dat")),
              QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
    for (const char *name : {"trip.DAT", "行车数据2009年2月30日1时2分3秒.DAT", "2009年3月7日.DAT"})
        EXPECT_FALSE(savedTimeFromName(QString::fromUtf8(name))) << name;

    struct Case {
        QDateTime saved;
        double seconds;  // the recording's length
        int hour, minute;
        QDateTime start;
    };
    const QDate day(2009, 3, 7);
    const Case cases[] = {
        {{day, QTime(14, 5, 9)}, 900, 13, 50, {day, QTime(13, 50)}},
        // Saved at 00:30 after an hour's drive: begun the day before.
        {{day, QTime(0, 30)}, 3600, 23, 30, {day.addDays(-1), QTime(23, 30)}},
        // A day's drive saved at 22:00 began at 21:55 the day before.
        {{day, QTime(22, 0)}, 86800, 21, 55, {day.addDays(-1), QTime(21, 55)}},
        // The trip computer's clock runs a little ahead of the computer's.
        {{day, QTime(23, 59)}, 60, 0, 1, {day.addDays(1), QTime(0, 1)}},
        // No time of day in the frame: the save less the length.
        {{day, QTime(14, 5, 9)}, 9, 25, 0, {day, QTime(14, 5)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recordingStart(c.saved, c.seconds, c.hour, c.minute), c.start)
            << c.saved.toString().toStdString() << " " << c.hour << ":" << c.minute;
}
