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
    EXPECT_NEAR(frameIntervalSeconds(1200), 0.233333, 1e-6);
    EXPECT_NEAR(frameIntervalSeconds(9600), 0.029167, 1e-6);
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
