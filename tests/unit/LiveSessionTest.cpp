#include "acquisition/LiveSession.h"
#include "frame/AcquisitionSink.h"
#include "frame/FrameDecoder.h"
#include "support/FeedSource.h"
#include "support/Frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using frames::kExample;
using frames::withBytes;

// What an observer of the session sees, in order: "line" for a frame's text,
// "reading" for its reading.
struct Observer : AcquisitionSink {
    std::vector<std::string> events;
    std::vector<TripReading> readings;
    void appendReceiveLine(std::string_view text) override
    {
        events.push_back("line " + std::string(text));
    }
    void publishReading(const TripReading &r) override
    {
        events.push_back("reading");
        readings.push_back(r);
    }
};

std::string distanceFrame(const char *tenthsKmHex)
{
    return withBytes(kExample, 17, tenthsKmHex);
}

// A new kind of source needs only FrameSource: claimed, it feeds lines and
// bytes through the one path to every observer, which sees each frame's
// text, then its reading.
TEST(LiveSession, ASourceFeedsEveryObserverThroughOnePath)
{
    LiveSession session;
    Observer first, second;
    session.addObserver(first);
    session.addObserver(second);
    FeedSource source(session);
    EXPECT_EQ(session.source(), &source);

    const std::string frame(kExample);
    source.line(frame);
    source.bytes(frames::bytesOf(frame));
    source.line(frame.substr(0, 30));  // not a whole frame: its text only

    const std::vector<std::string> expected = {"line " + frame, "reading", "line " + frame,
                                               "reading", "line " + frame.substr(0, 30)};
    EXPECT_EQ(first.events, expected);
    EXPECT_EQ(second.events, expected);
    ASSERT_EQ(first.readings.size(), 2u);
    EXPECT_EQ(first.readings[0], decodeFrameText(kExample));
    EXPECT_EQ(session.check().notWhole(), 1);

    session.removeObserver(second);
    source.line(frame);
    EXPECT_EQ(first.readings.size(), 3u);
    EXPECT_EQ(second.readings.size(), 2u);
}

// One source at a time: a source that begins asks the one before to stop,
// and what the earlier one still feeds is not heard; the check of impossible
// frames starts anew with each source.
TEST(LiveSession, TheSourceThatBeganLastIsTheOnlyOneHeard)
{
    LiveSession session;
    Observer observer;
    session.addObserver(observer);
    FeedSource earlier(session);
    earlier.line(std::string(kExample).substr(0, 20));
    EXPECT_EQ(session.check().notWhole(), 1);

    FeedSource later(session);
    EXPECT_EQ(earlier.stopRequests, 1);
    EXPECT_EQ(later.stopRequests, 0);
    EXPECT_EQ(session.check().notWhole(), 0);
    earlier.line(kExample);
    EXPECT_TRUE(observer.readings.empty());
    later.line(kExample);
    EXPECT_EQ(observer.readings.size(), 1u);

    session.end(earlier);  // no longer its own: nothing changes
    EXPECT_EQ(session.source(), &later);
    session.end(later);
    EXPECT_EQ(session.source(), nullptr);
    later.line(kExample);
    EXPECT_EQ(observer.readings.size(), 1u);
}

// The trip starts at the first reading, and again after a reset. Counters
// at 0 then (a trip computer just reset, an OBD-II adapter's session) are a
// start like any other: the distance driven until they leave 0 counts.
TEST(LiveSession, TripStartIsCapturedFromTheFirstReading)
{
    LiveSession session;
    FeedSource source(session);
    for (const char *distance : {"0000", "0000", "0002"})  // 0, 0, 0.2 km
        source.line(distanceFrame(distance));
    EXPECT_TRUE(session.tripStart().captured);
    EXPECT_EQ(session.tripStart().distance, 0);
    EXPECT_EQ(session.tripStart().fuel, 10);
    source.line(distanceFrame("0003"));
    EXPECT_EQ(session.tripStart().distance, 0);

    session.resetTrip();
    source.line(distanceFrame("0004"));
    EXPECT_EQ(session.tripStart().distance, 0.4);
    // A frame set aside does not start the trip.
    session.resetTrip();
    source.line(distanceFrame("0005").substr(0, 50));
    EXPECT_FALSE(session.tripStart().captured);
}

}  // namespace
