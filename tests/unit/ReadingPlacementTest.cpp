#include "frame/FrameDecoder.h"
#include "support/Frames.h"
#include "ui/ReadingPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using frames::kExample;
using frames::withBytes;
using Points = std::vector<std::pair<int, double>>;

struct RecordingTarget : ReadingPlacementTarget {
    Points points, gauges;
    void appendCurvePoint(int channel, double value) override
    {
        points.emplace_back(channel, value);
    }
    void setGauge(int slot, double value) override { gauges.emplace_back(slot, value); }
};

std::string notGiven()
{
    std::string text = withBytes(kExample, 4, "FFFF");
    text = withBytes(text, 10, "7FFF");
    return withBytes(text, 12, "FFFF");
}

// Channels in the order the fields are read: engine speed, pulse,
// consumption, speed. The curves take every reading in either view; the
// gauges move in the instrument view, the odometer in both.
TEST(ReadingPlacement, EachValueGoesToItsCurveAndGauge)
{
    struct Case {
        const char *name;
        std::string frame;
        bool standardView;
        Points points, gauges;
    };
    const Points examplePoints{{2, 3000}, {3, 4}, {4, 7.5}, {1, 80}};
    const Case cases[] = {
        {"standard view: only the odometer among the gauges",
         std::string(kExample),
         true,
         examplePoints,
         {{1, 1234 * 0.1}}},
        {"instrument view: every gauge",
         withBytes(kExample, 10, "FFF6"),
         false,
         examplePoints,
         {{2, 88},
          {4, 3},
          {10, 3000},
          {8, -(256.0 - 0xF6) * 0.01},
          {7, 4},
          {5, 7.5},
          {3, 80},
          {9, 80},
          {1, 1234 * 0.1},
          {6, 8}}},
        {"one-byte consumption",
         withBytes(kExample, 14, "FF9C"),
         true,
         {{2, 3000}, {3, 4}, {4, 1}, {1, 80}},
         {{1, 1234 * 0.1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingTarget target;
        placeReading(decodeFrameText(c.frame), target, c.standardView);
        EXPECT_EQ(target.points, c.points);
        EXPECT_EQ(target.gauges, c.gauges);
    }
}

// A value its source could not give leaves its gauge where it stands and
// makes a gap in its curve, never a 0.
TEST(ReadingPlacement, ValuesNotGivenMoveNoGaugeAndBreakTheCurve)
{
    RecordingTarget target;
    placeReading(decodeFrameText(notGiven()), target, false);
    for (const auto &[slot, value] : target.gauges) EXPECT_FALSE(std::isnan(value)) << slot;
    EXPECT_EQ(target.gauges.size(), 8u);
    ASSERT_EQ(target.points.size(), 4u);
    EXPECT_EQ(target.points[1].first, 3);
    EXPECT_TRUE(std::isnan(target.points[1].second));
}

}  // namespace
