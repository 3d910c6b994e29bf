#include "recording/CompareLayout.h"
#include "recording/RecordingNames.h"

#include <gtest/gtest.h>

namespace {

TEST(CurveFileNameTest, SuffixesAndPaths)
{
    EXPECT_EQ(curveFileSuffix(1), QStringLiteral(u"车速.dat"));
    EXPECT_EQ(curveFileSuffix(2), QStringLiteral(u"转速.dat"));
    EXPECT_EQ(curveFileSuffix(3), QStringLiteral(u"喷油脉宽.dat"));
    EXPECT_EQ(curveFileSuffix(4), QStringLiteral(u"瞬时油耗.dat"));
    EXPECT_TRUE(curveFileSuffix(0).isEmpty());
    EXPECT_TRUE(curveFileSuffix(5).isEmpty());

    EXPECT_EQ(curveFolderPath(QStringLiteral("/opt/ordavia")),
              QStringLiteral("/opt/ordavia/Curve"));
    EXPECT_EQ(curveFilePath(QStringLiteral("/opt/ordavia/Curve"),
                            QStringLiteral(u"2009年3月7日14时5分9秒"), 4),
              QStringLiteral(u"/opt/ordavia/Curve/2009年3月7日14时5分9秒瞬时油耗.dat"));
}

TEST(RecordingStemsTest, OneEntryPerStemInListingOrder)
{
    const QStringList listing = {
        QStringLiteral(u"B转速.dat"),
        QStringLiteral(u"2009年3月7日14时5分9秒车速.dat"),
        QStringLiteral("notes.dat"),
        QStringLiteral(u"2009年3月7日14时5分9秒喷油脉宽.dat"),
        QStringLiteral(u"B车速.dat"),
        QStringLiteral(u"2009年3月7日14时5分9秒转速.dat"),
        QStringLiteral(u"车速.dat"),  // suffix alone: the empty entry
        QStringLiteral(u"2009年3月7日14时5分9秒瞬时油耗.dat"),
        QStringLiteral(u"C车速.DAT"),  // the suffixes are matched exactly
        QStringLiteral(u"D车速.dat.bak"),
    };
    EXPECT_EQ(recordingStems(listing),
              (QStringList{QStringLiteral("B"), QStringLiteral(u"2009年3月7日14时5分9秒")}));
    EXPECT_TRUE(recordingStems({}).isEmpty());
}

TEST(CompareLayoutTest, ChartsShareTheHeightBelowTheBoxes)
{
    struct Case {
        int width, height;
        QRect chart1, chart2;
        int selectionLeft, channelLeft;
    };
    const Case cases[] = {
        {646, 480, QRect(0, 85, 640, 200), QRect(0, 280, 640, 200), 11, 328},
        // Halves are cut away: (481 - 80) / 2 = 200.5 and 647 / 2 = 323.5.
        {647, 481, QRect(0, 85, 641, 200), QRect(0, 281, 641, 200), 11, 328},
        // 601 / 2 - 312 = -11.5 is cut towards zero, to -11.
        {601, 300, QRect(0, 85, 595, 110), QRect(0, 190, 595, 110), -11, 305},
        // Too small for charts: no negative sizes.
        {4, 60, QRect(0, 85, 0, 0), QRect(0, 60, 0, 0), -310, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const CompareLayout l = compareLayout(c.width, c.height);
        EXPECT_EQ(l.chart1, c.chart1);
        EXPECT_EQ(l.chart2, c.chart2);
        EXPECT_EQ(l.selectionGroup, QRect(c.selectionLeft, 6, 296, 72));
        EXPECT_EQ(l.channelGroup, QRect(c.channelLeft, 6, 296, 72));
        EXPECT_EQ(l.chart1Label, QRect(c.channelLeft + 60, 92, 240, 24));
        EXPECT_EQ(l.chart2Label, QRect(c.channelLeft + 60, c.chart2.top() + 7, 240, 24));
    }
}

}  // namespace
