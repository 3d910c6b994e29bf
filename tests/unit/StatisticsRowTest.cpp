#include "common/NumberText.h"
#include "statistics/StatisticsRow.h"
#include "support/Frames.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using frames::kExample;
using frames::withBytes;

QStringList cells(std::string_view line, std::uint32_t number = 1)
{
    const auto row = parseStatisticsLine(line, number);
    if (!row) return {};
    QStringList out;
    for (int column = 0; column < kStatisticsColumnCount; ++column)
        out << statisticsCellText(*row, column);
    return out;
}

struct CellCase {
    const char *what;
    int byteOffset;
    const char *bytes;
    int column;
    const char *expected;
};

TEST(StatisticsRow, ExampleLineGivesTheThirteenCells)
{
    EXPECT_EQ(cells(kExample, 1),
              QStringList({"1", "0000", "12.4", "88", "3000", "12", "4", "7.5", "80", "123.4", "10",
                           "8", QStringLiteral("14：05")}));
}

TEST(StatisticsRow, FieldsFollowTheListsOwnRules)
{
    const CellCase cases[] = {
        {"advance above 650 is infinity", 10, "FFF6", 5, "∞"},
        {"advance raw 65000 is 650", 10, "FDE8", 5, "650"},
        {"advance raw 65001 is infinity", 10, "FDE9", 5, "∞"},
        {"advance has no signed one-byte form", 10, "2711", 5, "100.01"},
        {"consumption above 650 is infinity", 14, "FFFF", 7, "∞"},
        {"consumption has no per-hour form", 14, "2711", 7, "100.01"},
        {"voltage keeps exactly its digits", 4, "FFFE", 2, "65.534"},
        {"voltage not given", 4, "FFFF", 2, "--"},
        {"coolant not given", 6, "FFFF", 3, "--"},
        {"advance not given", 10, "7FFF", 5, "--"},
        {"pulse width not given", 12, "FFFF", 6, "--"},
        {"consumption not given", 14, "7FFF", 7, "--"},
        {"fuel not given", 19, "FFFF", 10, "--"},
        {"average not given", 21, "FFFF", 11, "--"},
        {"voltage below 1", 4, "0005", 2, "0.005"},
        {"zero", 4, "0000", 2, "0"},
        {"temperature tenths", 6, "0001", 3, "0.1"},
        {"pulse width whole", 12, "03E8", 6, "10"},
        {"clock 9:30", 23, "091E", 12, "9：30"},
        {"clock 12:00", 23, "0C00", 12, "12：00"},
        {"hour byte 18 hex is 24", 23, "1800", 12, "24：00"},
        {"fault code unchanged", 2, "P0AB", 1, "P0AB"},
    };
    for (const CellCase &c : cases) {
        const QStringList row = cells(withBytes(kExample, c.byteOffset, c.bytes));
        ASSERT_EQ(row.size(), kStatisticsColumnCount) << c.what;
        EXPECT_EQ(row[c.column], QString::fromUtf8(c.expected)) << c.what;

        // A workbook gets the number each cell shows, or the text itself.
        const auto parsed = parseStatisticsLine(withBytes(kExample, c.byteOffset, c.bytes), 1);
        for (int column = 0; column < kStatisticsColumnCount; ++column) {
            double number = 0;
            const bool isNumber = statisticsCellNumber(*parsed, column, number);
            EXPECT_EQ(isNumber, column != 1 && column != 12 && row[column] != QStringLiteral("∞") &&
                                    row[column] != QStringLiteral("--"))
                << c.what << ", column " << column;
            if (isNumber) {
                EXPECT_EQ(numberText(number), row[column]) << c.what << ", column " << column;
            }
        }
    }
}

TEST(StatisticsRow, AdaptersFaultFieldShowsItsStandardCode)
{
    const std::string adapterLine = withBytes(withBytes(kExample, 2, "0300"), 25, "4F42");
    EXPECT_EQ(cells(adapterLine)[1], QStringLiteral("P0300"));
    EXPECT_EQ(cells(withBytes(kExample, 2, "0300"))[1], QStringLiteral("0300"));
}

TEST(StatisticsRow, LinesNotBeginningWithFFFEAreRefused)
{
    for (std::string_view line :
         {std::string_view(), std::string_view("FFF"), std::string_view("fffe0000307003700BB8"),
          std::string_view("xFFFE0000307003700BB8")})
        EXPECT_FALSE(parseStatisticsLine(line, 1)) << line;
}

TEST(StatisticsRow, DamagedFieldsReadAsZero)
{
    // Cut after the engine speed; a non-hex voltage digit.
    const QStringList shortLine = cells("FFFE0000307Z03700BB8", 7);
    EXPECT_EQ(shortLine, QStringList({"7", "0000", "0", "88", "3000", "0", "0", "0", "0", "0", "0",
                                      "0", QStringLiteral("0：00")}));
}

}  // namespace
