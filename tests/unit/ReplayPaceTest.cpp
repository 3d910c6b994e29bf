#include "frame/ReplayPace.h"
#include "frame/TripReport.h"
#include "recording/ReplayTimeline.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A pace on a clock that the test moves by hand.
struct PacedReplay {
    qint64 now = 0;
    ReplayPace pace{[this] { return now; }};

    explicit PacedReplay(int baud, ReplaySpeed speed)
    {
        pace.setSpeed(speed, 0);
        pace.begin(frameSecondsAtBaud(baud));
    }
};

TEST(ReplayPace, FramesDueAtEachSpeed)
{
    constexpr qint64 kAll = std::numeric_limits<qint64>::max();
    struct Case {
        int baud;
        ReplaySpeed speed;
        qint64 ms;
        qint64 framesAllowed;
    };
    // At 1200 baud a frame lasts 233.3 ms: real time lets frame 0 go at once
    // and one more per 233.3 ms, x4 one per 58.3 ms, x16 one per 14.6 ms.
    const Case cases[] = {
        {1200, ReplaySpeed::Fastest, 0, kAll},
        {1200, ReplaySpeed::Fastest, 60000, kAll},
        {1200, ReplaySpeed::RealTime, 0, 1},
        {1200, ReplaySpeed::RealTime, 233, 1},
        {1200, ReplaySpeed::RealTime, 234, 2},
        {1200, ReplaySpeed::RealTime, 40, 1},  // one display tick
        {1200, ReplaySpeed::RealTime, 60000, 258},
        {1200, ReplaySpeed::Times4, 58, 1},
        {1200, ReplaySpeed::Times4, 59, 2},
        {1200, ReplaySpeed::Times4, 60000, 1029},
        {1200, ReplaySpeed::Times16, 40, 3},
        {1200, ReplaySpeed::Times16, 60000, 4115},
        {9600, ReplaySpeed::RealTime, 1000, 35},
        {9600, ReplaySpeed::Times16, 1000, 549},
    };
    for (const Case &c : cases) {
        PacedReplay r(c.baud, c.speed);
        r.now = c.ms;
        EXPECT_EQ(r.pace.framesAllowed(), c.framesAllowed)
            << c.baud << " baud, speed " << static_cast<int>(c.speed) << ", " << c.ms << " ms";
    }
}

TEST(ReplayPace, WaitUntilTheNextFrame)
{
    PacedReplay r(1200, ReplaySpeed::RealTime);
    EXPECT_EQ(r.pace.msUntilFrame(0), 0);
    EXPECT_EQ(r.pace.msUntilFrame(1), 234);
    r.now = 100;
    EXPECT_EQ(r.pace.msUntilFrame(1), 134);
    EXPECT_EQ(r.pace.msUntilFrame(2), 367);
    r.now = 234;
    EXPECT_EQ(r.pace.msUntilFrame(1), 0);

    PacedReplay fastest(1200, ReplaySpeed::Fastest);
    EXPECT_EQ(fastest.pace.msUntilFrame(1000000), 0);
}

TEST(ReplayPace, PauseHoldsAndResumeGoesOnFromTheFramesDone)
{
    PacedReplay r(1200, ReplaySpeed::RealTime);
    r.now = 1000;
    ASSERT_EQ(r.pace.framesAllowed(), 5);
    r.pace.setPaused(true, 5);
    r.now = 600000;  // ten minutes of pause
    EXPECT_TRUE(r.pace.isPaused());
    EXPECT_EQ(r.pace.framesAllowed(), 5);
    EXPECT_EQ(r.pace.msUntilFrame(5), -1);  // nothing to wake up for

    r.pace.setPaused(false, 5);
    EXPECT_EQ(r.pace.framesAllowed(), 6);  // the next frame at once
    r.now += 233;
    EXPECT_EQ(r.pace.framesAllowed(), 6);
    r.now += 1;
    EXPECT_EQ(r.pace.framesAllowed(), 7);

    // As fast as possible, a pause holds too.
    PacedReplay fastest(1200, ReplaySpeed::Fastest);
    fastest.pace.setPaused(true, 1234);
    fastest.now = 5000;
    EXPECT_EQ(fastest.pace.framesAllowed(), 1234);
    fastest.pace.setPaused(false, 1234);
    EXPECT_EQ(fastest.pace.framesAllowed(), std::numeric_limits<qint64>::max());
}

TEST(ReplayPace, ASpeedChangeCountsOnFromTheFramesDone)
{
    PacedReplay r(1200, ReplaySpeed::RealTime);
    r.now = 1000;
    r.pace.setSpeed(ReplaySpeed::Times16, 5);
    EXPECT_EQ(r.pace.framesAllowed(), 6);
    r.now = 1015;
    EXPECT_EQ(r.pace.framesAllowed(), 7);

    // A new replay starts unpaused at the speed last chosen.
    r.pace.setPaused(true, 7);
    r.pace.begin(frameSecondsAtBaud(1200));
    EXPECT_FALSE(r.pace.isPaused());
    EXPECT_EQ(r.pace.speed(), ReplaySpeed::Times16);
    EXPECT_EQ(r.pace.framesAllowed(), 1);
}

}  // namespace
