#include "acquisition/LiveFields.h"
#include "acquisition/Publication.h"
#include "acquisition/TripSummary.h"
#include "frame/FrameDecoder.h"
#include "frame/ReadingText.h"
#include "support/Frames.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using frames::kExample;
using frames::withBytes;

struct RecordingTarget : PublicationTarget {
    std::vector<QString> faultCodes;
    void faultCodeChanged(const QString &code) override { faultCodes.push_back(code); }
};

// What the display does for one reading: its values at once, the field
// texts at its next tick.
void publishReading(LiveFields &fields, const TripReading &reading, PublicationTarget &target)
{
    publishValues(fields, reading, target);
    formatFields(fields, reading);
}

QStringList texts(const LiveFields &f)
{
    return QStringList(f.texts.begin(), f.texts.end());
}

TEST(Publication, ExampleFillsTheFields)
{
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(kExample), target);

    EXPECT_EQ(texts(fields), QStringList({"0000", "12.4", "88", "3000", "12", "4", "7.5", "80",
                                          "123.4", "10", "8", "14：05"}));
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/100km"));
    EXPECT_DOUBLE_EQ(fields.distanceShown, 123.4);
    EXPECT_DOUBLE_EQ(fields.fuelShown, 10);
    EXPECT_EQ(target.faultCodes, std::vector<QString>{"0000"});

    publishReading(fields, decodeFrameText(withBytes(kExample, 10, "FFF6")), target);
    EXPECT_EQ(fields.text(Field::IgnitionAdvance), QStringLiteral("-0.1"));
}

TEST(Publication, OneByteConsumptionSwitchesTheUnitAndBack)
{
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(withBytes(kExample, 14, "FF9C")), target);
    EXPECT_EQ(fields.text(Field::InstantConsumption), QStringLiteral("1"));
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/小时"));

    publishReading(fields, decodeFrameText(kExample), target);
    EXPECT_EQ(fields.consumptionUnit, QStringLiteral("L/100km"));
    // An unchanged fault code is not a new arrival.
    EXPECT_EQ(target.faultCodes.size(), 1u);
}

// A field its source could not give shows "--", never a 0.
TEST(Publication, FieldsNotGivenShowAsMissing)
{
    std::string text = withBytes(kExample, 4, "FFFF");
    text = withBytes(text, 10, "7FFF");
    text = withBytes(text, 12, "FFFF");
    LiveFields fields;
    RecordingTarget target;
    publishReading(fields, decodeFrameText(text), target);
    EXPECT_EQ(texts(fields), QStringList({"0000", "--", "88", "3000", "--", "--", "7.5", "80",
                                          "123.4", "10", "8", "14：05"}));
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
