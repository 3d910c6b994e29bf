#include "common/NumberText.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    double value;
    const char *text;
};

TEST(NumberText, WritesPlainDecimalsWithoutNoise)
{
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {88, "88"},
        {3000, "3000"},
        {1234567, "1234567"},
        {12.4, "12.4"},
        {3 * 0.1, "0.3"},
        {12400 * 0.001, "12.4"},
        {65535 * 0.001, "65.535"},
        {880 * 0.1, "88"},
        {1234 * 0.1, "123.4"},
        {750 * 0.01, "7.5"},
        {-(256 - 17) * 0.01, "-2.39"},
        {-(256.0 - 246) * 0.01, "-0.1"},
        {0.05, "0.05"},
        {0.000123, "0.000123"},
        {1e20, "100000000000000000000"},
        {1.0 / 3.0, "0.333333333333333"},
        {-5.25, "-5.25"},
    };
    for (const auto &c : cases) EXPECT_EQ(numberTextUtf8(c.value), c.text) << c.value;
    EXPECT_EQ(numberText(12.4), QStringLiteral("12.4"));
}

TEST(NumberText, RoundsToTwoDecimalsHalvesAwayFromZero)
{
    const TextCase cases[] = {
        {0.125, "0.13"},
        {-0.125, "-0.13"},
        {2.675, "2.68"},
        {1.005, "1.01"},
        {0.004, "0"},
        {-0.004, "0"},
        {0.005, "0.01"},
        {0.0004, "0"},
        {50.000000000000014, "50"},
        {173.4 - 123.4, "50"},
        {14.0 - 10.0, "4"},
        {12.344, "12.34"},
        {99.995, "100"},
        {-99.995, "-100"},
        {7, "7"},
        {(4.0 / 50.0) * 100.0, "8"},
        {1.0 / 3.0, "0.33"},
    };
    for (const auto &c : cases) EXPECT_EQ(numberTextUtf8(roundTo2(c.value)), c.text) << c.value;
}

TEST(NumberText, ReadsFieldTextsBack)
{
    EXPECT_EQ(numberFromText(QStringLiteral("123.4")), 123.4);
    EXPECT_EQ(numberFromText(QStringLiteral("-0.1")), -0.1);
    EXPECT_EQ(numberFromText(QString()), 0.0);
    EXPECT_EQ(numberFromText(QStringLiteral("abc")), 0.0);
}

}  // namespace

namespace {

// A long exponent written by one conversion must not leak into the next one.
TEST(NumberText, ExponentOfAnEarlierConversionDoesNotLeak)
{
    const std::string tiny = "0." + std::string(122, '0') + "1";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(numberTextUtf8(1e-123), tiny);
        EXPECT_EQ(numberTextUtf8(5.2), "5.2");
        EXPECT_EQ(numberTextUtf8(roundTo2(1e-123)), "0");
        EXPECT_EQ(numberTextUtf8(299.975), "299.975");
    }
}

}  // namespace

namespace {

// The scaled readings (raw x 1, 0.1, 0.01, 0.001 over every raw value the
// frames can carry) and values that are not whole thousandths: the text is
// always the value to 15 significant digits, and the raw integer's digits
// with the decimal point placed give the same text.
TEST(NumberText, ScaledReadingsAndOtherValuesKeepFifteenDigits)
{
    const double scales[] = {1, 0.1, 0.01, 0.001};
    for (int decimals = 0; decimals < 4; ++decimals)
        for (int raw = 0; raw <= 0xFFFF; ++raw) {
            const double scale = scales[decimals];
            std::string digits;
            appendScaledDigits(digits, static_cast<unsigned>(raw), decimals);
            ASSERT_EQ(digits, numberTextUtf8(raw * scale)) << raw << " x " << scale;
            for (const double value : {raw * scale, -raw * scale}) {
                const QString expected =
                    value == 0 ? QStringLiteral("0") : QString::number(value, 'g', 15);
                ASSERT_EQ(numberText(value), expected) << raw << " x " << scale;
                ASSERT_EQ(shownNumber(value), numberFromText(expected)) << raw << " x " << scale;
            }
        }
    const double others[] = {1.0 / 3,   2.0 / 3 * 1e5, 0.0005,     1e-4,           123.4567,
                             0.1 + 0.2, 99999.9999,    1e11 + 0.5, 999999999999.9, 0.00049999};
    for (const double value : others) {
        EXPECT_EQ(numberText(value), QString::number(value, 'g', 15)) << value;
        EXPECT_EQ(shownNumber(value), numberFromText(numberText(value))) << value;
    }
}

}  // namespace
