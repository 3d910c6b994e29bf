// What the user sees of a chart's curves: whether it follows the newest
// reading, a whole day drawn column by column, the value axes' least spans,
// and the printed page.
#include "common/ProgramFiles.h"
#include "components/plot/CurveFile.h"
#include "components/plot/PlotChart.h"
#include "recording/RecordingNames.h"
#include "recording/WaveCompareWindow.h"
#include "support/TestFiles.h"

#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

void drag(QCustomPlot *plot, QPoint from, QPoint to)
{
    QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, to);
}

void wheel(QCustomPlot *plot, QPoint at, int delta)
{
    QWheelEvent event(at, plot->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot, &event);
}

// Whatever the user does to the live chart, it either still follows the
// newest reading, or says plainly that it does not and one click on that
// notice makes it follow again.
TEST(PlotChartView, AClickNeverSilentlyStopsFollowingTheNewestReading)
{
    struct Row {
        const char *what;
        std::function<void(QCustomPlot *, QRect)> act;
        bool follows;
    };
    const Row rows[] = {
        {"a click on the curves",
         [](QCustomPlot *p, QRect a) {
             QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, a.center());
         },
         true},
        {"a right click",
         [](QCustomPlot *p, QRect a) {
             QTest::mouseClick(p, Qt::RightButton, Qt::NoModifier, a.center());
         },
         true},
        {"a drag back in time",
         [](QCustomPlot *p, QRect a) {
             drag(p, a.center(), a.center() + QPoint(a.width() / 3, 0));
         },
         false},
        {"a drag towards the future",
         [](QCustomPlot *p, QRect a) {
             drag(p, a.center(), a.center() - QPoint(a.width() / 3, 0));
         },
         true},
        {"a zoom in with the wheel", [](QCustomPlot *p, QRect a) { wheel(p, a.center(), 120); },
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PlotChart chart;
        chart.resize(626, 260);
        chart.show();
        const double t0 = 1700000000;
        for (int i = 0; i < 200; ++i) PlotChart::appendPoint(chart.channel(0), t0 + i * 0.25, i);
        chart.replotNow();
        auto *button = chart.findChild<QToolButton *>(QStringLiteral("followButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible());

        row.act(chart.plot(), chart.plot()->axisRect()->rect());
        double newest = t0 + 200 * 0.25;
        PlotChart::appendPoint(chart.channel(0), newest, 1);
        chart.replotNow();
        EXPECT_EQ(chart.isFollowing(), row.follows);
        EXPECT_EQ(chart.timeAxis()->range().upper == newest, row.follows);
        // Not following is shown, above the curves, never over them.
        EXPECT_EQ(button->isVisible(), !row.follows);
        if (row.follows) continue;
        EXPECT_FALSE(button->geometry().intersects(chart.plot()->axisRect()->rect()));
        EXPECT_TRUE(button->text().contains(QStringLiteral("回到最新")));

        // One click on it follows again, and the next reading is in view.
        QTest::mouseClick(button, Qt::LeftButton);
        newest += 0.25;
        PlotChart::appendPoint(chart.channel(0), newest, 2);
        chart.replotNow();
        EXPECT_TRUE(chart.isFollowing());
        EXPECT_DOUBLE_EQ(chart.timeAxis()->range().upper, newest);
        EXPECT_FALSE(button->isVisible());
    }
}

// The lowest and highest value of @p channel in every pixel column of the
// time axis, as the user sees them: the rows of the curve's colour in each
// column of the drawn chart, turned back into values.
struct Column {
    int pixel;
    double low, high;  // NaN where no pixel of the colour stands
};

std::vector<Column> drawnColumns(PlotChart &chart, const QCPGraph *channel)
{
    chart.replotNow();
    QCustomPlot *plot = chart.plot();
    const QImage image = plot->toPixmap(plot->width(), plot->height(), 1.0).toImage();
    const QRect area = plot->axisRect()->rect();
    const QRgb colour = channel->pen().color().rgb();
    std::vector<Column> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        int top = -1, bottom = -1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF)) continue;
            if (top < 0) top = y;
            bottom = y;
        }
        const QCPAxis *axis = channel->valueAxis();
        columns.push_back({x, top < 0 ? NAN : axis->pixelToCoord(bottom),
                           top < 0 ? NAN : axis->pixelToCoord(top)});
    }
    return columns;
}

// The lowest and highest value the curve takes in pixel column @p pixel:
// its points there and the line coming in from the point before.
std::pair<double, double> dataSpan(const QCPGraph *channel, int pixel)
{
    const QCPAxis *time = channel->keyAxis();
    const double from = time->pixelToCoord(pixel), to = time->pixelToCoord(pixel + 1);
    const QCPGraphDataContainer &data = *channel->data();
    auto it = data.findBegin(from, false);
    if (it != data.constBegin() && (it == data.constEnd() || it->key >= from)) --it;
    double low = it->value, high = it->value;
    for (++it; it != data.constEnd() && it->key < to; ++it) {
        low = std::min(low, it->value);
        high = std::max(high, it->value);
    }
    return {low, high};
}

// Every fourth pixel column of the chart, and the one at @p spikeTime: the
// drawn span is the data's.
void expectColumnsShowTheirSpans(PlotChart &chart, const QCPGraph *channel, double spikeTime)
{
    const std::vector<Column> columns = drawnColumns(chart, channel);
    ASSERT_GT(columns.size(), 300u);
    const double pixel =
        std::abs(channel->valueAxis()->pixelToCoord(0) - channel->valueAxis()->pixelToCoord(1));
    std::vector<size_t> table;
    for (size_t i = 2; i + 2 < columns.size(); i += 4) table.push_back(i);
    const int spike = static_cast<int>(std::floor(channel->keyAxis()->coordToPixel(spikeTime)));
    table.push_back(static_cast<size_t>(spike - columns.front().pixel));
    int checked = 0;
    for (const size_t i : table) {
        ASSERT_LT(i, columns.size());
        const Column &c = columns[i];
        const auto [low, high] = dataSpan(channel, c.pixel);
        ASSERT_FALSE(std::isnan(c.low)) << "column " << c.pixel << " is empty";
        EXPECT_NEAR(c.low, low, 1.5 * pixel) << "column " << c.pixel;
        EXPECT_NEAR(c.high, high, 1.5 * pixel) << "column " << c.pixel;
        ++checked;
    }
    EXPECT_GT(checked, 75);
    EXPECT_NEAR(columns[table.back()].high, 150, 1.5 * pixel) << "the spike";
}

// A day's drive: a wandering speed with noise, and one short spike that
// a sampled drawing would lose.
std::vector<CurvePoint> dayOfSpeed(int points, double start)
{
    std::mt19937 rng(5);
    std::normal_distribution<double> step(0, 0.4), noise(0, 1.5);
    std::vector<CurvePoint> day;
    double speed = 40;
    for (int i = 0; i < points; ++i) {
        speed = std::clamp(speed + step(rng), 0.0, 110.0);
        day.push_back({start + i * 0.233, std::max(0.0, speed + noise(rng))});
    }
    day[static_cast<size_t>(points / 3)].y = 150;
    return day;
}

TEST(PlotChartView, AWholeDayShowsEachPixelColumnsLowestAndHighestValue)
{
    constexpr int kPoints = 372000;
    const std::vector<CurvePoint> day = dayOfSpeed(kPoints, 1700000000);

    // The live chart showing a replayed day whole.
    PlotChart chart;
    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    chart.resize(626, 260);
    chart.show();
    for (int c = 1; c < 4; ++c) PlotChart::showChannel(chart.channel(c), false);
    PlotChart::reservePoints(chart.channel(0), kPoints);
    for (const CurvePoint &p : day) PlotChart::appendPoint(chart.channel(0), p.x, p.y);
    chart.showWholeRecording();
    SCOPED_TRACE("live chart");
    const double spike = day[kPoints / 3].x;
    expectColumnsShowTheirSpans(chart, chart.channel(0), spike);

    // The comparison window's chart showing a saved day whole (显示全部).
    QTemporaryDir program;
    ProgramFiles files;
    files.programFolder = program.path();
    ASSERT_TRUE(QFile::copy(shippedSettingsPath(), program.filePath(QStringLiteral("ini.cfg"))));
    const QString curves = curveFolderPath(program.path());
    ASSERT_TRUE(QDir().mkpath(curves));
    const QString stem = QStringLiteral(u"2009年3月7日14时5分9秒");
    ASSERT_TRUE(writeCurveFile(curveFilePath(curves, stem, 1), day));
    WaveCompareWindow window(files);
    window.resize(1280, 760);
    window.show();
    auto *box = window.findChild<QComboBox *>(QStringLiteral("组合框1"));
    box->setCurrentIndex(box->findText(stem));
    window.loadRecordingIntoChart();
    PlotChart *compare = window.chart1();
    for (QAction *action : compare->toolBar()->actions())
        if (action->text() == QStringLiteral("显示全部")) action->trigger();
    ASSERT_EQ(PlotChart::pointCount(compare->channel(0)), kPoints);
    SCOPED_TRACE("comparison window");
    expectColumnsShowTheirSpans(*compare, compare->channel(0), spike);
}

// A steady reading stays a calm line: each axis spans at least its least
// span around the data, and not below 0 for data that is not.
TEST(PlotChartView, ValueAxesSpanAtLeastTheirChannelsLeastSpan)
{
    struct Row {
        const char *what;
        int channel;
        std::vector<double> values;
        double lower, upper;
    };
    const Row rows[] = {
        {"speed cruising", 0, {80, 87.5, 84}, 73.75, 93.75},
        {"speed just moving", 0, {0, 3, 5}, 0, 20},
        {"engine speed at idle", 1, {780, 820}, 300, 1300},
        {"pulse width", 2, {3.0, 3.2}, 2.1, 4.1},
        {"consumption, logarithmic",
         3,
         {4.55, 4.75},
         std::sqrt(4.55 * 4.75) / std::sqrt(10.0),
         std::sqrt(4.55 * 4.75) * std::sqrt(10.0)},
        {"speed across town keeps its own range", 0, {20, 70}, 20, 70 + 0.12 * 50},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PlotChart chart;
        ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
        chart.resize(626, 260);
        chart.show();
        double t = 1700000000;
        for (double v : row.values) PlotChart::appendPoint(chart.channel(row.channel), t += 1, v);
        chart.replotNow();
        const QCPRange range = chart.channel(row.channel)->valueAxis()->range();
        EXPECT_NEAR(range.lower, row.lower, 1e-9 * std::abs(row.upper));
        EXPECT_NEAR(range.upper, row.upper, 1e-9 * std::abs(row.upper));
        // The legend stands above the curves.
        EXPECT_FALSE(
            chart.plot()->legend->outerRect().intersects(chart.plot()->axisRect()->rect()));
    }
}

// The printed page: white, the heading with the recording's name, its date
// and time span, and the chart filling the rest of the page.
TEST(PlotChartView, PrintedPageIsWhiteWithHeadingAndFilledByTheChart)
{
    PlotChart chart;
    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    chart.resize(626, 260);
    chart.show();
    const QDateTime start(QDate(2009, 3, 7), QTime(14, 5, 9));
    const double t0 = static_cast<double>(start.toMSecsSinceEpoch()) / 1000;
    for (int i = 0; i <= 3600; ++i) {
        PlotChart::appendPoint(chart.channel(0), t0 + i, 50 + 20 * std::sin(i / 300.0));
        PlotChart::appendPoint(chart.channel(1), t0 + i, 2000 + 500 * std::sin(i / 200.0));
    }
    chart.setRecordingName(QStringLiteral(u"2009年3月7日14时5分9秒"));
    chart.showWholeRecording();
    chart.replotNow();

    const QStringList heading = chart.printHeading();
    ASSERT_EQ(heading.size(), 2);
    EXPECT_EQ(heading[0], QStringLiteral("行车曲线图"));
    EXPECT_EQ(heading[1], QStringLiteral(u"记录：2009年3月7日14时5分9秒    日期：2009-03-07    "
                                         u"时段：14:05:09 至 15:05:09"));

    QImage page(1400, 990, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
        QPainter painter(&page);
        chart.renderPage(painter, QRectF(page.rect()));
    }
    // White where nothing is drawn, the curves' area included.
    EXPECT_EQ(page.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    int white = 0, lowerPart = 0;
    for (int y = page.height() / 3; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x, ++lowerPart)
            if ((page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) ++white;
    EXPECT_GT(white, lowerPart * 8 / 10);
    // The chart reaches the page's edges: something is drawn near the
    // bottom (the time axis) and near the right (the value axes' labels).
    int lowest = 0, rightmost = 0, darkPixels = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                lowest = std::max(lowest, y);
                rightmost = std::max(rightmost, x);
                ++darkPixels;
            }
    EXPECT_GT(lowest, page.height() * 95 / 100);
    EXPECT_GT(rightmost, page.width() * 95 / 100);
    EXPECT_GT(darkPixels, 1000);
    // The screen goes on in its own colours.
    EXPECT_EQ(chart.plot()->axisRect()->backgroundBrush().color(), QColor(Qt::black));
}

}  // namespace
