#include "refuel/RefuelEconomy.h"

#include <gtest/gtest.h>

namespace {

// A row of the list from its date, odometer, quantity and price texts.
RefuelRow row(const char *date, const char *odometer, const char *quantity, const char *price)
{
    RefuelRow r;
    r[kRefuelDate] = QString::fromLatin1(date);
    r[kRefuelOdometer] = QString::fromLatin1(odometer);
    r[kRefuelQuantity] = QString::fromLatin1(quantity);
    r[kRefuelPrice] = QString::fromLatin1(price);
    return r;
}

EconomyPoint at(const char *date, double value)
{
    return {QDate::fromString(QString::fromLatin1(date), Qt::ISODate), value};
}

struct EconomyCase {
    const char *name;
    std::vector<RefuelRow> rows;
    std::vector<EconomyPoint> consumption;
    std::vector<EconomyPoint> price;
};

TEST(RefuelEconomy, PointsFromTheLog)
{
    const EconomyCase cases[] = {
        {"empty log", {}, {}, {}},
        {"the first fill only starts the distance",
         {row("2024-01-01", "1000", "30", "5")},
         {},
         {at("2024-01-01", 5)}},
        {"litres per 100 km from one fill to the next",
         {row("2024-01-01", "1000", "30", "5"), row("2024-01-15", "1500", "40", "6"),
          row("2024-02-01", "1900", "36", "6.5")},
         {at("2024-01-15", 8), at("2024-02-01", 9)},
         {at("2024-01-01", 5), at("2024-01-15", 6), at("2024-02-01", 6.5)}},
        {"no distance, or an odometer that went down, gives no consumption point",
         {row("2024-01-01", "1000", "30", "5"), row("2024-01-02", "1000", "10", "5"),
          row("2024-01-03", "900", "10", "5"), row("2024-01-04", "1400", "40", "5")},
         {at("2024-01-04", 8)},
         {at("2024-01-01", 5), at("2024-01-02", 5), at("2024-01-03", 5), at("2024-01-04", 5)}},
        {"a price not entered gives no price point; a bad number no point at all",
         {row("2024-01-01", "1000", "30", ""), row("2024-01-02", "1500", "abc", "0"),
          row("2024-01-03", "2000", "45", "x"), row("bad date", "2500", "40", "5")},
         {at("2024-01-03", 9)},
         {}},
    };
    for (const EconomyCase &c : cases) {
        const RefuelEconomy e = computeRefuelEconomy(c.rows);
        EXPECT_EQ(e.consumption, c.consumption) << c.name;
        EXPECT_EQ(e.price, c.price) << c.name;
    }
}

}  // namespace

// Dates are read in their stored form directly; every text reads as the
// general format parser reads it.
TEST(RefuelEconomy, DatesReadAsTheFormatParserReadsThem)
{
    for (const char *text : {"2024-03-07", " 2024-12-31 ", "2024-02-29", "2023-02-29", "2024-13-01",
                             "2024-00-10", "2024-01-32", "0000-01-01", "0001-01-01", "2024-1-05",
                             "2024/03/07", "2024-03-0x", "20240307", "", "9999-12-31"}) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(refuelDateFromText(t),
                  QDate::fromString(t.trimmed(), QStringLiteral("yyyy-MM-dd")));
    }
}
