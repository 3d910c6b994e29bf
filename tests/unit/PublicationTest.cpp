#include "acquisition/LiveFields.h"
#include "acquisition/Publication.h"
#include "acquisition/TripSummary.h"
#include "frame/FrameDecoder.h"
#include "frame/ReadingText.h"
#include "support/Frames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using frames::kExample;
using frames::withBytes;

struct RecordingTarget : PublicationTarget {
    std::vector<QString> faultCodes;
    std::vector<std::pair<int, double>> points;
    std::vector<std::pair<int, double>> gauges;
    void faultCodeChanged(const QString &code) override { faultCodes.push_back(code); }
    void appendCurvePoint(int channel, double value) override
    {
        points.emplace_back(channel, value);
    }
    void setGauge(int slot, double value) override { gauges.emplace_back(slot, value); }
};

// What the display does for one reading: its values at once, the field
// texts at its next tick.
void publishReading(LiveFields &fields, const TripReading &reading, PublicationTarget &target,
                    bool standardView)
{
    publishValues(fields, reading, target, standardView);
    formatFields(fields, reading);
}

QStringList texts(const LiveFields &f)
{
    return QStringList(f.texts.begin(), f.texts.end());
}

TEST(Publication, ExampleInTheStandardViewFillsFieldsAndCurves)
{
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(kExample), target, true);

    EXPECT_EQ(texts(fields), QStringList({"0000", "12.4", "88", "3000", "12", "4", "7.5", "80",
                                          "123.4", "10", "8", "14：05"}));
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/100km"));
    using P = std::vector<std::pair<int, double>>;
    // Channels in the order the fields are written: engine speed, pulse,
    // consumption, speed; only the odometer among the gauges.
    EXPECT_EQ(target.points, (P{{2, 3000}, {3, 4}, {4, 7.5}, {1, 80}}));
    EXPECT_EQ(target.gauges, (P{{1, 1234 * 0.1}}));
    EXPECT_EQ(target.faultCodes, std::vector<QString>{"0000"});
}

TEST(Publication, InstrumentViewDrivesGaugesAndTheCurvesToo)
{
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(withBytes(kExample, 10, "FFF6")), target, false);

    using P = std::vector<std::pair<int, double>>;
    // The curves get the reading as in the standard view.
    EXPECT_EQ(target.points, (P{{2, 3000}, {3, 4}, {4, 7.5}, {1, 80}}));
    EXPECT_EQ(target.gauges, (P{{2, 88},
                                {4, 3},
                                {10, 3000},
                                {8, -(256.0 - 0xF6) * 0.01},
                                {7, 4},
                                {5, 7.5},
                                {3, 80},
                                {9, 80},
                                {1, 1234 * 0.1},
                                {6, 8}}));
    EXPECT_EQ(fields.text(Field::IgnitionAdvance), QStringLiteral("-0.1"));
}

TEST(Publication, OneByteConsumptionSwitchesTheUnitAndBack)
{
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(withBytes(kExample, 14, "FF9C")), target, true);
    EXPECT_EQ(fields.text(Field::InstantConsumption), QStringLiteral("1"));
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/小时"));
    EXPECT_EQ(target.points[2], std::make_pair(4, 1.0));

    publishReading(fields, decodeFrameText(kExample), target, true);
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/100km"));
    // An unchanged fault code is not a new arrival.
    EXPECT_EQ(target.faultCodes.size(), 1u);
}

// A field its source could not give shows "--", leaves its gauge where it
// stands and makes a gap in its curve, never a 0.
TEST(Publication, FieldsNotGivenShowAsMissing)
{
    std::string text = withBytes(kExample, 4, "FFFF");
    text = withBytes(text, 10, "7FFF");
    text = withBytes(text, 12, "FFFF");
    text = withBytes(text, 19, "FFFF");
    text = withBytes(text, 21, "FFFF");
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(text), target, false);
    EXPECT_EQ(texts(fields), QStringList({"0000", "--", "88", "3000", "--", "--", "7.5", "80",
                                          "123.4", "--", "--", "14：05"}));
    for (const auto &[slot, value] : target.gauges) EXPECT_FALSE(std::isnan(value)) << slot;
    EXPECT_EQ(target.gauges.size(), 7u);
    EXPECT_TRUE(std::isnan(fields.fuelShown));
    ASSERT_EQ(target.points[1].first, 3);
    EXPECT_TRUE(std::isnan(target.points[1].second));
}

TEST(Publication, ClockTexts)
{
    EXPECT_EQ(clockText(14, 5), QStringLiteral("14：05"));
    EXPECT_EQ(clockText(9, 30), QStringLiteral("9：30"));
    EXPECT_EQ(clockText(0, 0), QStringLiteral("0：00"));
    EXPECT_EQ(clockText(24, 255), QStringLiteral("24：255"));
}

struct SummaryCase {
    const char *name;
    double startDistance, startFuel;
    double distance, fuel;  // the numbers the fields show
    TripSummaryLabels expected;
};

TEST(TripSummary, LabelsFromFieldsAndStartValues)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const QString keep = QStringLiteral("平均油耗：  7 L/100km");  // the average shown before
    const SummaryCase cases[] = {
        {"empty fields after a reset", 0, 0, 0, 0, {"里程：  0 km", "油量：  0 L", keep}},
        {"first reading captured", 123.4, 10, 123.4, 10, {"里程：  0 km", "油量：  0 L", keep}},
        {"50 km on 4 L",
         123.4,
         10,
         173.4,
         14,
         {"里程：  50 km", "油量：  4 L", "平均油耗：  8 L/100km"}},
        {"no fuel used keeps the average", 100, 10, 105, 10, {"里程：  5 km", "油量：  0 L", keep}},
        {"difference rounding to 0 keeps the average",
         100,
         10,
         100.004,
         12,
         {"里程：  0 km", "油量：  2 L", keep}},
        {"negative differences",
         200,
         20,
         150,
         16,
         {"里程：  -50 km", "油量：  -4 L", "平均油耗：  8 L/100km"}},
        {"counters reset: fuel down, distance up",
         100,
         20,
         150,
         16,
         {"里程：  50 km", "油量：  -4 L", "平均油耗：  -8 L/100km"}},
        {"rounding halves away from zero",
         0.001,
         0.001,
         1.006,
         0.126,
         {"里程：  1.01 km", "油量：  0.13 L", "平均油耗：  12.44 L/100km"}},
        {"fuel not given", 100, kNaN, 150, kNaN, {"里程：  50 km", "油量：  --", "平均油耗：  --"}},
    };
    for (const auto &c : cases) {
        TripSummary trip;
        trip.average = 7;
        refreshTripSummary(trip, c.distance, c.fuel, c.startDistance, c.startFuel);
        EXPECT_EQ(tripSummaryLabels(trip), c.expected) << c.name;
    }
    EXPECT_EQ(tripSummaryLabels({}),
              (TripSummaryLabels{"里程：  0 km", "油量：  0 L", "平均油耗：  0 L/100km"}));
}

}  // namespace
