#include "common/NumberText.h"
#include "refuel/RefuelRecords.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

struct Fill {
    const char *odometer, *quantity, *price, *amount;
};

std::vector<RefuelRow> rowsOf(std::initializer_list<Fill> fills)
{
    std::vector<RefuelRow> rows;
    for (const Fill &f : fills) {
        RefuelRow row;
        row[kRefuelOdometer] = QString::fromLatin1(f.odometer);
        row[kRefuelQuantity] = QString::fromLatin1(f.quantity);
        row[kRefuelPrice] = QString::fromLatin1(f.price);
        row[kRefuelAmount] = QString::fromLatin1(f.amount);
        rows.push_back(row);
    }
    return rows;
}

RefuelStatistics labels(const char *distance, const char *fuel, const char *cost, const char *price,
                        const char *consumption, const char *costPerKm)
{
    return {QStringLiteral("总 里 程：  %1 公里").arg(QLatin1String(distance)),
            QStringLiteral("总耗油量：  %1 升").arg(QLatin1String(fuel)),
            QStringLiteral("总 油 费：  %1 元").arg(QLatin1String(cost)),
            QStringLiteral("平均油价：  %1 元/升").arg(QLatin1String(price)),
            QStringLiteral("平均油耗：  %1 升/百公里").arg(QLatin1String(consumption)),
            QStringLiteral("平均油费：  %1 元/公里").arg(QLatin1String(costPerKm))};
}

TEST(RefuelStatistics, LabelsOfTheLoadedRows)
{
    struct Case {
        const char *name;
        std::vector<RefuelRow> rows;
        RefuelStatistics expected;
    };
    const Case cases[] = {
        {"empty log", {}, labels("0", "0", "0", "0", "0", "0")},
        {"one record", rowsOf({{"1000", "30", "5", "150"}}), labels("0", "0", "0", "0", "0", "0")},
        {"two records", rowsOf({{"1000", "30", "5", "150"}, {"1500", "40", "6", "240"}}),
         labels("500", "40", "240", "5.5", "8", "0.48")},
        // The first fill's quantity and amount stay out, its price counts.
        // The sums are single precision, which shows in the unrounded total.
        {"three records",
         rowsOf({{"1000", "30", "5", "150"},
                 {"1500", "40", "6", "240"},
                 {"1900", "33.333", "7", "233.33"}}),
         labels("900", "73.33", "473.330017089844", "6", "8.15", "0.53")},
        // Nothing driven: no per-distance average.
        {"no distance", rowsOf({{"1000", "30", "5", "150"}, {"1000", "40", "6", "240"}}),
         labels("0", "40", "240", "5.5", "0", "0")},
        {"text that is no number counts as 0",
         rowsOf({{"1000", "abc", "5", "150"}, {"1500", "40", "", "240"}}),
         labels("500", "40", "240", "2.5", "8", "0.48")},
    };
    for (const Case &c : cases) {
        const RefuelStatistics s = computeRefuelStatistics(c.rows);
        EXPECT_EQ(s.totalDistance, c.expected.totalDistance) << c.name;
        EXPECT_EQ(s.totalFuel, c.expected.totalFuel) << c.name;
        EXPECT_EQ(s.totalCost, c.expected.totalCost) << c.name;
        EXPECT_EQ(s.averagePrice, c.expected.averagePrice) << c.name;
        EXPECT_EQ(s.averageConsumption, c.expected.averageConsumption) << c.name;
        EXPECT_EQ(s.averageCostPerKm, c.expected.averageCostPerKm) << c.name;
    }
}

TEST(RefuelStatistics, DistanceIsTheOdometerStepAndMayBeNegative)
{
    std::vector<RefuelRow> rows =
        rowsOf({{"1000", "", "", ""}, {"1500.3", "", "", ""}, {"1400", "", "", ""}});
    deriveRefuelDistances(rows);
    EXPECT_EQ(rows[0][kRefuelDistance], "0");
    EXPECT_EQ(rows[1][kRefuelDistance], "500.3");
    EXPECT_EQ(rows[2][kRefuelDistance], "-100.3");
}

TEST(RefuelEntry, CheckedAgainstTheNewestRecord)
{
    const QDate newest(2024, 3, 10);
    const QString broken = QStringLiteral("您的里程表是不是坏了，呵呵！");
    struct Case {
        RefuelEntryMode mode;
        int daysAfter;
        const char *odometer;
        QString expected;  // empty: accepted
        const char *price = "6.5";
        const char *quantity = "40";
    };
    const RefuelEntryMode add = RefuelEntryMode::Add;
    const RefuelEntryMode change = RefuelEntryMode::Change;
    const Case cases[] = {
        {add, 1, "1600", {}},
        {add, -1, "1400", {}},  // an older fill, put in date order by the reload
        {add, 1, "1400", broken},
        {add, -1, "1600", broken},
        {add, 0, "1600", broken},
        {add, 1, "1500", broken},
        {add, 0, "1500", broken},
        {add, 1, "", QStringLiteral("请填写里程表数！")},
        {add, 1, "1600", QStringLiteral("请填写单价！"), ""},
        {add, 1, "1600", QStringLiteral("请填写加油量！"), "6.5", ""},
        {change, 0, "1500", {}},
        {change, -5, "1500", {}},
        {change, 5, "1500", {}},
        {change, 1, "1600", {}},
        {change, -1, "1400", {}},
        {change, 1, "1400", broken},
        {change, 0, "1400", broken},
        {change, 0, "1600", broken},
        {change, -1, "1600", broken},
        {change, 1, "1600", {}, "", ""},  // changing asks for no field
    };
    for (const Case &c : cases) {
        const RefuelEntry entry{newest.addDays(c.daysAfter), QString::fromLatin1(c.odometer),
                                QString::fromLatin1(c.price), QString::fromLatin1(c.quantity)};
        const auto problem = refuelEntryProblem(c.mode, entry, "2024-03-10", "1500");
        EXPECT_EQ(problem.value_or(QString()), c.expected)
            << (c.mode == add ? "adding" : "changing") << ", " << c.daysAfter << " days, odometer "
            << c.odometer;
    }
}

TEST(RefuelEntry, FirstRecordOfAnEmptyLogNeedsOnlyAPositiveOdometer)
{
    const RefuelEntry first{QDate(1990, 1, 1), "0.5", "6.5", "40"};
    EXPECT_FALSE(refuelEntryProblem(RefuelEntryMode::Add, first, {}, {}));
    const RefuelEntry zero{QDate(2030, 1, 1), "0", "6.5", "40"};
    EXPECT_EQ(refuelEntryProblem(RefuelEntryMode::Add, zero, {}, {}),
              QStringLiteral("您的里程表是不是坏了，呵呵！"));
}

// What a user may type into a numeric field: only finite decimal numbers are
// numbers; an empty field counts as 0; anything else cannot be stored.
TEST(RefuelEntry, HostileFieldTexts)
{
    struct Case {
        const char *text;
        std::optional<double> value;
    };
    const std::string longDigits(400, '9');
    const Case cases[] = {
        {"1500", 1500},
        {" 6.5 ", 6.5},
        {"-0.1", -0.1},
        {".5", 0.5},
        {"5.", 5},
        {"-0", 0},
        {"", 0},
        {"   ", 0},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"Infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"1e400", std::nullopt},
        {"1e3", std::nullopt},
        {longDigits.c_str(), std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"+-1", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"12'; drop table 加油记录; --", std::nullopt},
        {"１２", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const std::optional<double> value = refuelFieldNumber(text);
        EXPECT_EQ(value.has_value(), c.value.has_value());
        if (value && c.value) {
            EXPECT_EQ(*value, *c.value);
            EXPECT_FALSE(std::signbit(*value) && *value == 0) << "no negative zero";
        }
        // Read back for the statistics, what is not a number counts as 0.
        const double shown = numberFromText(text);
        EXPECT_TRUE(std::isfinite(shown));
        EXPECT_EQ(shown, c.value.value_or(0));
    }
    // A NUL inside the text ends nothing: the whole text is judged.
    EXPECT_FALSE(refuelFieldNumber(QString::fromUtf16(u"1\u00002", 3)));
    EXPECT_EQ(numberFromText(QString::fromUtf16(u"1\u00002", 3)), 0.0);
}

TEST(RefuelEntry, PriceQuantityAndAmount)
{
    EXPECT_EQ(refuelQuantityText("300", "6.5"), "46.15");
    EXPECT_EQ(refuelAmountText("40", "6.5"), "260");
    // Through the quantity field again: the amount of the rounded quantity.
    EXPECT_EQ(refuelAmountText(refuelQuantityText("300", "6.5"), "6.5"), "299.975");
    EXPECT_EQ(refuelQuantityText("", "6.5"), "0");
    // No price: no quantity to show.
    EXPECT_EQ(refuelQuantityText("300", "0"), "");
    EXPECT_EQ(refuelQuantityText("300", ""), "");
}

}  // namespace
