/*
 * Tests the chart widget on its own: its design and settings file, channel and axis visibility,
 * appending, saving and loading points, annotations, scrolling and axis ranges. Points go into a
 * channel through static functions that do not repaint, and a timer or replotNow() later brings
 * axes and picture up to date. The tests therefore call replotNow() before they read a range that
 * depends on data. Times are seconds since the epoch, held as doubles. Channels, value axes and
 * time axes are addressed by index from 0, while the titles and the settings file count from 1.
 */
#include "components/plot/PlotChart.h"

#include "components/plot/ChartAnnotations.h"
#include "support/TestFiles.h"

#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Runs a local event loop for the given time, so that timers and paint events are handled. A plain
// sleep would hold them back.
void waitFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Seconds with millisecond fractions, the same scale as the chart's time axis, so the two can be
// compared directly.
double now()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The file is closed when the function returns, so its contents can be read by the next call. A
// failed open ends just this helper, with the failure recorded.
void writeText(const QString &path, const QByteArray &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// Asks the plotting library for the colour of its first graph, so the tests do not depend on a
// fixed value for it.
QColor kitDefaultCurveColor()
{
    QCustomPlot plot;
    return plot.addGraph()->pen().color();
}

// The chart's design as the user sees it, read back from the widgets.
void expectDesign(const PlotChart &chart, const QColor &channel1Color)
{
    // Listed in the order of valueAxis(0) to valueAxis(3). The fourth range starts at 1 because a
    // logarithmic axis cannot include 0.
    struct Axis {
        const char *title;
        double lower, upper;
        QColor color;
    };
    const Axis axes[] = {{"转速", 0, 4000, Qt::yellow},
                         {"车速", 0, 120, Qt::red},
                         {"喷油脉宽", 0, 20, QColor(60, 140, 255)},
                         {"瞬时油耗", 1, 701, QColor(255, 0, 255)}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        const QCPAxis *axis = chart.valueAxis(i);
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->label(), QString::fromUtf8(axes[i].title));
        EXPECT_DOUBLE_EQ(axis->range().lower, axes[i].lower);
        EXPECT_DOUBLE_EQ(axis->range().upper, axes[i].upper);
        EXPECT_EQ(axis->basePen().color(), axes[i].color);
        EXPECT_TRUE(axis->visible());
        EXPECT_TRUE(axis->axisType() == QCPAxis::atLeft || axis->axisType() == QCPAxis::atRight);
    }
    EXPECT_EQ(chart.valueAxis(3)->scaleType(), QCPAxis::stLogarithmic);
    EXPECT_TRUE(chart.valueAxis(3)->ticker().dynamicCast<QCPAxisTickerLog>());
    // A format starting with f writes plain decimals where the library would otherwise choose
    // powers of ten or exponents.
    EXPECT_TRUE(chart.valueAxis(3)->numberFormat().startsWith(QLatin1Char('f')));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(chart.valueAxis(i)->scaleType(), QCPAxis::stLinear);

    struct Channel {
        const char *name, *title;
        QColor color;
        int axis;
    };
    // The name identifies a channel to code, as when an annotation is anchored, and the title is
    // what the legend shows. The last number is an index into the axes above: channel 1 uses axis
    // index 1, while channel 2 uses index 0.
    const Channel channels[] = {{"Channel 1", "车速", channel1Color, 1},
                                {"Channel 2", "转速", Qt::yellow, 0},
                                {"Channel 3", "喷油脉宽", QColor(60, 140, 255), 2},
                                {"Channel 4", "瞬时油耗", QColor(255, 0, 255), 3}};
    QCPLegend *legend = chart.plot()->legend;
    EXPECT_TRUE(legend->visible());
    ASSERT_EQ(legend->itemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        QCPGraph *channel = chart.channel(i);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(PlotChart::channelName(channel), QString::fromUtf8(channels[i].name));
        EXPECT_EQ(channel->name(), QString::fromUtf8(channels[i].title));
        EXPECT_EQ(channel->pen().color(), channels[i].color);
        EXPECT_EQ(channel->valueAxis(), chart.valueAxis(channels[i].axis));
        // The four channels share one time axis, so scrolling moves them together.
        EXPECT_EQ(channel->keyAxis(), chart.timeAxis(0));
        EXPECT_TRUE(channel->visible());
        EXPECT_TRUE(channel->adaptiveSampling());
        auto *item = qobject_cast<QCPPlottableLegendItem *>(legend->item(i));
        ASSERT_NE(item, nullptr);
        // The legend must list the channels in channel order, not merely contain them.
        EXPECT_EQ(item->plottable(), channel);
    }

    const QCPAxis *time = chart.timeAxis(0);
    const auto ticker = time->ticker().dynamicCast<QCPAxisTickerDateTime>();
    ASSERT_TRUE(ticker);
    EXPECT_EQ(ticker->dateTimeFormat(), QStringLiteral("hh:mm:ss"));
    EXPECT_NEAR(time->range().size(), 8.64, 1e-6);
    // Indexes outside the existing axes and channels, negative ones included, give null instead of
    // a neighbouring object.
    EXPECT_EQ(chart.timeAxis(1), nullptr);
    EXPECT_EQ(chart.valueAxis(4), nullptr);
    EXPECT_EQ(chart.channel(-1), nullptr);

    // Print preview and nothing else on the toolbar; no title above the curves.
    EXPECT_TRUE(chart.toolBar()->isVisibleTo(&chart));
    const QList<QAction *> actions = chart.toolBar()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("打印预览"));
    // Two rows: the legend's line above the curves, and the curves.
    EXPECT_EQ(chart.plot()->plotLayout()->elementCount(), 2);
    for (const QCPTextElement *title : chart.plot()->findChildren<QCPTextElement *>())
        EXPECT_FALSE(title->visible());  // not even squeezed into a corner
    // The selection bits are tested together: with any one of them set, a click could select and
    // highlight parts of the chart.
    EXPECT_FALSE(chart.plot()->interactions() & (QCP::iSelectPlottables | QCP::iSelectAxes |
                                                 QCP::iSelectLegend | QCP::iSelectItems));
}

TEST(PlotChart, ShowsTheDesignAfterConstructionAndAfterEachSettingsReset)
{
    PlotChart chart;
    {
        SCOPED_TRACE("constructed");
        // A chart without settings takes the library's default colour for channel 1. The shipped
        // file makes it red, which is why the colour is passed in.
        expectDesign(chart, kitDefaultCurveColor());
    }
    // Kept to show that reading settings changes the existing axes and channels in place. Code
    // that holds these pointers would be left dangling if they were created anew.
    const QCPAxis *axis2 = chart.valueAxis(1);
    const QCPGraph *channel1 = chart.channel(0);

    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    {
        SCOPED_TRACE("shipped ini.cfg");
        expectDesign(chart, Qt::red);
    }
    EXPECT_EQ(chart.valueAxis(1), axis2);
    EXPECT_EQ(chart.channel(0), channel1);

    // A changed file takes effect; reading the shipped file again restores
    // the design.
    QTemporaryDir dir;
    const QString changed = dir.filePath(QStringLiteral("ini.cfg"));
    // Each entry departs from the design, so a value that is not restored later can be noticed.
    // Numbers in the file count from 1: channel2 with yaxis = 3 ends up as channel(1) on
    // valueAxis(2).
    writeText(changed,
              "[chart]\ntitle.visible = true\ntoolbar.visible = false\n[xaxis]\nspan.seconds = 60\n"
              "[yaxis1]\nvisible = false\n[yaxis4]\nlogarithmic = false\n"
              "[channel2]\nyaxis = 3\ncolor = #00FF00\nvisible = false\n");
    ASSERT_TRUE(chart.loadChartSettings(changed));
    EXPECT_FALSE(chart.valueAxis(0)->visible());
    EXPECT_EQ(chart.valueAxis(3)->scaleType(), QCPAxis::stLinear);
    EXPECT_EQ(chart.channel(1)->valueAxis(), chart.valueAxis(2));
    EXPECT_EQ(chart.channel(1)->pen().color(), QColor(Qt::green));
    EXPECT_FALSE(chart.channel(1)->visible());
    // The channel hidden by the file also leaves the legend, so 3 of 4 entries remain.
    EXPECT_EQ(chart.plot()->legend->itemCount(), 3);
    ASSERT_EQ(chart.plot()->plotLayout()->elementCount(), 3);  // title, legend, curves
    auto *title = qobject_cast<QCPTextElement *>(chart.plot()->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->visible());
    EXPECT_EQ(title->text(), QStringLiteral("行车曲线图"));
    EXPECT_FALSE(chart.toolBar()->isVisibleTo(&chart));
    EXPECT_NEAR(chart.timeAxis()->range().size(), 60, 1e-6);

    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    {
        SCOPED_TRACE("shipped ini.cfg again");
        expectDesign(chart, Qt::red);
    }

    // Without a settings file the chart resets to its built-in design.
    EXPECT_FALSE(chart.loadChartSettings(dir.filePath(QStringLiteral("missing.cfg"))));
    {
        SCOPED_TRACE("missing file");
        expectDesign(chart, kitDefaultCurveColor());
    }
}

TEST(PlotChart, ShowHidesAndShowsChannelsAndAxes)
{
    // Visibility is changed through static functions that get just the channel or axis, so the
    // legend has to be reached from the channel itself.
    PlotChart chart;
    QCPLegend *legend = chart.plot()->legend;

    PlotChart::showChannel(chart.channel(1), false);
    PlotChart::showAxis(chart.valueAxis(0), false);
    EXPECT_FALSE(chart.channel(1)->visible());
    // Hiding a channel takes its entry out of the legend, whereas hiding an axis leaves the
    // channels and the other axes as they are.
    EXPECT_EQ(legend->itemWithPlottable(chart.channel(1)), nullptr);
    EXPECT_EQ(legend->itemCount(), 3);
    EXPECT_FALSE(chart.valueAxis(0)->visible());
    EXPECT_TRUE(chart.valueAxis(1)->visible());

    // With channels 1 and 3 hidden the legend holds 0 and 2. Showing 1 again must put it between
    // them, as appending would end in the order 0, 2, 1, 3.
    PlotChart::showChannel(chart.channel(3), false);
    PlotChart::showChannel(chart.channel(1), true);
    PlotChart::showChannel(chart.channel(3), true);
    PlotChart::showAxis(chart.valueAxis(0), true);
    EXPECT_TRUE(chart.valueAxis(0)->visible());
    ASSERT_EQ(legend->itemCount(), 4);
    for (int i = 0; i < 4; ++i) {  // back in channel order
        auto *item = qobject_cast<QCPPlottableLegendItem *>(legend->item(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->plottable(), chart.channel(i));
    }

    // Handles not yet fetched do nothing.
    PlotChart::showChannel(nullptr, false);
    PlotChart::showAxis(nullptr, false);
}

TEST(PlotChart, AppendsCountsTimesAndClearsPoints)
{
    PlotChart chart;
    QCPGraph *speed = chart.channel(0);
    // The clock is read before and after, because appendValue() stamps the point with the current
    // time and the exact moment is not known.
    const double before = now();
    PlotChart::appendValue(speed, 12.5);
    const double after = now();
    ASSERT_EQ(PlotChart::pointCount(speed), 1);
    EXPECT_GE(PlotChart::pointTime(speed, 0), before);
    EXPECT_LE(PlotChart::pointTime(speed, 0), after);
    EXPECT_EQ(speed->data()->at(0)->value, 12.5);

    PlotChart::appendPoint(speed, after + 0.23, 13);
    PlotChart::appendPoint(speed, after + 0.46, 14);
    PlotChart::appendValue(chart.channel(3), 7);
    EXPECT_EQ(PlotChart::pointCount(speed), 3);
    EXPECT_EQ(PlotChart::pointCount(chart.channel(3)), 1);
    EXPECT_EQ(PlotChart::pointCount(chart.channel(1)), 0);
    EXPECT_EQ(PlotChart::pointTime(speed, 2), after + 0.46);
    // Three points have the indexes 0 to 2. Index 3 and -1 lie outside and give 0 instead of
    // reading beyond the data.
    EXPECT_EQ(PlotChart::pointTime(speed, 3), 0);
    EXPECT_EQ(PlotChart::pointTime(speed, -1), 0);
    EXPECT_EQ(PlotChart::pointCount(nullptr), 0);

    // 200 lies above the speed axis's upper end of 120, so the range check below would show any
    // trace of it left after clearing.
    PlotChart::appendPoint(speed, after + 1, 200);
    chart.clearCurves();
    chart.replotNow();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(PlotChart::pointCount(chart.channel(i)), 0);
    // The axes start over from the design's ranges, the time axis at now.
    EXPECT_EQ(chart.valueAxis(1)->range(), QCPRange(0, 120));
    // With no points left the time axis ends at the clock. The 5 seconds allow for a slow run
    // between the two readings.
    EXPECT_NEAR(chart.timeAxis()->range().upper, now(), 5);
    EXPECT_NEAR(chart.timeAxis()->range().size(), 8.64, 1e-6);
}

TEST(PlotChart, AppendingNeverRepaintsTheTimerRepaintsOnlyAfterChanges)
{
    PlotChart chart;
    chart.resize(626, 260);
    chart.show();
    int replots = 0;
    QObject::connect(&chart, &PlotChart::repainted, [&] { ++replots; });
    // Lets the paints caused by showing the chart pass, after which the counter starts from zero.
    waitFor(300);
    replots = 0;

    // Adds 2000 points without returning to the event loop, so the repaint timer cannot fire in
    // between. A repaint counted here would have come from appending itself.
    for (int i = 0; i < 500; ++i)
        for (int c = 0; c < 4; ++c) PlotChart::appendValue(chart.channel(c), i % 50);
    EXPECT_EQ(replots, 0);

    waitFor(200);
    EXPECT_EQ(replots, 1);  // coalesced, not one per point

    // One repaint shows them; after it nothing repaints until the next change.
    const int settled = replots;
    waitFor(300);
    EXPECT_EQ(replots, settled);

    // A hidden chart does not repaint; it catches up when shown.
    chart.hide();
    replots = 0;
    // The change made while hidden has to be remembered, since no further point arrives before the
    // chart is shown again.
    PlotChart::appendValue(chart.channel(0), 1);
    waitFor(150);
    EXPECT_EQ(replots, 0);
    chart.show();
    waitFor(150);
    // At least one rather than exactly one, because showing the window may itself cause a repaint
    // besides the one for the new point.
    EXPECT_GE(replots, 1);
}

TEST(PlotChart, SavedCurvesLoadIntoAnotherChartPointForPoint)
{
    QTemporaryDir dir;
    PlotChart source;
    const double t0 = 1236405909.123;
    // Awkward numbers for a text format: 1/3 needs the full digits of a double and 2e-300 a large
    // exponent. The channel index is added so that the four files differ.
    const double values[] = {0.1, 1.0 / 3.0, -0.0, 2 * 1e-300, 4321.5, 88};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 6; ++i)
            PlotChart::appendPoint(source.channel(c), t0 + i * 0.233, values[i] + c);
    const QString file[] = {
        dir.filePath(QStringLiteral("车速.dat")), dir.filePath(QStringLiteral("转速.dat")),
        dir.filePath(QStringLiteral("喷油脉宽.dat")), dir.filePath(QStringLiteral("瞬时油耗.dat"))};
    for (int c = 0; c < 4; ++c) ASSERT_TRUE(PlotChart::saveCurve(source.channel(c), file[c]));

    PlotChart target;
    // A point at time 1, far from the saved ones. The equal sizes checked below show that the load
    // removed it.
    PlotChart::appendPoint(target.channel(0), 1, 999);  // replaced by the load
    for (int c = 0; c < 4; ++c) ASSERT_TRUE(PlotChart::loadCurve(target.channel(c), file[c], true));
    for (int c = 0; c < 4; ++c) {
        const QCPGraphDataContainer &a = *source.channel(c)->data();
        const QCPGraphDataContainer &b = *target.channel(c)->data();
        ASSERT_EQ(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            // Compares bit patterns, so a value that returns from the file with its last digit
            // rounded differently counts as a failure.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.at(i)->key),
                      std::bit_cast<std::uint64_t>(a.at(i)->key));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(b.at(i)->value),
                      std::bit_cast<std::uint64_t>(a.at(i)->value));
        }
    }
    // The loaded chart shows the end of the curves and their value ranges.
    target.replotNow();
    // The view ends at the last loaded point, not at the current time.
    EXPECT_DOUBLE_EQ(target.timeAxis()->range().upper, t0 + 5 * 0.233);
    EXPECT_DOUBLE_EQ(target.valueAxis(1)->range().lower, 0);
    // The values run from 0 to 4321.5, and 12 % of that range is left free above them, giving
    // 4840.08.
    EXPECT_DOUBLE_EQ(target.valueAxis(1)->range().upper, 4321.5 * 1.12);

    // Without replacing, the file's points are added to the channel's.
    ASSERT_TRUE(PlotChart::loadCurve(target.channel(0), file[1], false));
    // Six points from the first load and six from the second file make 12.
    EXPECT_EQ(PlotChart::pointCount(target.channel(0)), 12);

    // A file that cannot be loaded leaves a replaced channel empty and an
    // added-to channel as it was.
    const QString garbage = dir.filePath(QStringLiteral("notes.dat"));
    writeText(garbage, "不是曲线\n");
    // The same unreadable file is loaded twice. When adding, the 12 points stay; when replacing,
    // the channel ends up empty although the call fails.
    EXPECT_FALSE(PlotChart::loadCurve(target.channel(0), garbage, false));
    EXPECT_EQ(PlotChart::pointCount(target.channel(0)), 12);
    EXPECT_FALSE(PlotChart::loadCurve(target.channel(0), garbage, true));
    EXPECT_EQ(PlotChart::pointCount(target.channel(0)), 0);
    // Points without a real time are passed over.
    const QString noTime = dir.filePath(QStringLiteral("nan.dat"));
    // Three rows, of which the first and last have nan and inf as their time. Just the row at time
    // 5 can be placed on the axis, and the load still counts as a success.
    writeText(noTime, "nan\t1\n5\t2\ninf\t3\n");
    EXPECT_TRUE(PlotChart::loadCurve(target.channel(0), noTime, true));
    ASSERT_EQ(PlotChart::pointCount(target.channel(0)), 1);
    EXPECT_EQ(PlotChart::pointTime(target.channel(0), 0), 5);

    // A missing file behaves like an unreadable one: replacing empties the channel, which held six
    // points until now.
    EXPECT_FALSE(
        PlotChart::loadCurve(target.channel(1), dir.filePath(QStringLiteral("车速x.dat")), true));
    EXPECT_EQ(PlotChart::pointCount(target.channel(1)), 0);
    // The folder does not exist, so the file cannot be created and the save has to report it.
    EXPECT_FALSE(
        PlotChart::saveCurve(target.channel(2), dir.filePath(QStringLiteral("no/folder.dat"))));
}

TEST(PlotChart, AnnotationStandsAtItsChannelsCoordinates)
{
    PlotChart chart;
    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    const PlotAnnotation note = chart.addAnnotation();
    ASSERT_TRUE(note);
    const ChartAnnotations &notes = chart.annotations();
    const double t = 1236405909.5;

    ASSERT_TRUE(PlotChart::setAnnotation(note, QStringLiteral("Channel 1"),
                                         QStringLiteral("14：05\r\n123.4km"), t, 20,
                                         QColor(0, 255, 0), true));
    // The Windows line end is stored as a single newline, so that the text breaks into two lines
    // without a stray character.
    EXPECT_EQ(notes.text(note.id), QStringLiteral("14：05\n123.4km"));
    EXPECT_EQ(notes.color(note.id), QColor(0, 255, 0));
    EXPECT_TRUE(notes.isShown(note.id));
    EXPECT_EQ(notes.valueAxis(note.id), chart.valueAxis(1));  // channel 1 is drawn against Y axis 2
    EXPECT_EQ(QPointF(notes.x(note.id), notes.y(note.id)), QPointF(t, 20));

    // The text stands centred just above its point; two lines stand twice
    // as tall as one.
    chart.resize(626, 260);
    chart.show();
    // Puts the annotation in the middle of an 8 second view, so that its text has room on both
    // sides and is not moved away from the edges.
    chart.timeAxis()->setRange(t - 4, t + 4);
    chart.replotNow();
    const QRectF twoLines = notes.pixelRect(note.id);
    // The text box is compared with the pixel position of the anchor: centred on it sideways, with
    // its lower edge at the point's height.
    EXPECT_NEAR(twoLines.center().x(), chart.timeAxis()->coordToPixel(t), 1);
    EXPECT_NEAR(twoLines.bottom(), chart.valueAxis(1)->coordToPixel(20), 1);
    PlotChart::setAnnotation(note, QStringLiteral("Channel 1"), QStringLiteral("14：05"), t, 20,
                             Qt::green, true);
    // The rectangle kept above is a copy, so it still has the height of two lines after the text
    // was cut to one. 1.6 rather than 2 leaves room for line spacing and margins.
    EXPECT_GT(twoLines.height(), 1.6 * notes.pixelRect(note.id).height());

    // Another anchor channel moves the label onto that channel's axes.
    ASSERT_TRUE(PlotChart::setAnnotation(note, QStringLiteral("Channel 4"), QStringLiteral("x"), t,
                                         300, QColor(1, 2, 3), false));
    EXPECT_EQ(notes.valueAxis(note.id), chart.valueAxis(3));
    EXPECT_FALSE(notes.isShown(note.id));

    // An unknown channel or an empty handle changes nothing.
    EXPECT_FALSE(PlotChart::setAnnotation(note, QStringLiteral("Channel 9"), QStringLiteral("y"), 1,
                                          2, Qt::red, true));
    EXPECT_FALSE(PlotChart::setAnnotation({}, QStringLiteral("Channel 1"), QStringLiteral("y"), 1,
                                          2, Qt::red, true));
    // Both refused calls carried the text y and other coordinates, so text and place still being
    // x, t and 300 shows that nothing was written before the refusal.
    EXPECT_EQ(notes.text(note.id), QStringLiteral("x"));
    EXPECT_EQ(QPointF(notes.x(note.id), notes.y(note.id)), QPointF(t, 300));

    // Clearing the curves removes the annotations of the run before.
    chart.clearCurves();
    EXPECT_EQ(notes.count(), 0);
    // The handle outlives the annotation it names. After clearing, its id matches nothing, so the
    // call must be refused instead of bringing the label back.
    EXPECT_FALSE(PlotChart::setAnnotation(note, QStringLiteral("Channel 1"), QStringLiteral("y"), 1,
                                          2, Qt::red, true));
}

// Sends press, move and release straight to the plot, with positions in its own pixels. The move
// carries no button of its own but reports the left one as held, as Qt does during a drag. The
// events are handled before the function returns.
void dragPlot(QCustomPlot *plot, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, from, plot->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &press);
    QMouseEvent move(QEvent::MouseMove, to, plot->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, plot->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &release);
}

// A long session collects an annotation every 2 s. A repaint draws and
// measures only those in the shown time range, whatever their number.
TEST(PlotChart, AnnotationsAreDrawnAndMeasuredOnlyInTheShownTimeRange)
{
    PlotChart chart;
    chart.resize(626, 260);
    chart.show();
    constexpr int kCount = 5000;  // close to three hours
    const double t0 = 1700000000;
    for (int i = 0; i < kCount; ++i) {
        PlotChart::appendPoint(chart.channel(0), t0 + 2.0 * i, 60);
        const PlotAnnotation note = chart.addAnnotation();
        // Labels stand 2 s apart, each on its own point. One of them, id 4997 at 9994 s, is set
        // hidden so that the last view below contains a label that must be left out.
        PlotChart::setAnnotation(note, QStringLiteral("Channel 1"),
                                 QStringLiteral("%1：00\r\n%2km").arg(i % 24).arg(i), t0 + 2.0 * i,
                                 111, Qt::gray, i != kCount - 3);
    }
    const ChartAnnotations &notes = chart.annotations();
    const QRect area = chart.plot()->axisRect()->rect();
    const QRectF legend = chart.plot()->legend->outerRect();
    // A drag back in time stops the view from following the newest point.
    chart.replotNow();
    // Dragging the curves to the right shows earlier times. Without this the next repaint would
    // move the view back to the newest point and undo the ranges set below.
    dragPlot(chart.plot(), area.center(), area.center() + QPoint(area.width() / 4, 0));

    struct Row {
        const char *what;
        double lower, upper;  // the shown time range, from t0
        int fewest, most;     // annotations drawn
    };
    // The minute from 4000 to 4060 holds 31 labels at 2 s each, fewer if they would overlap. The
    // whole session ends at 9997, just before the newest point at 9998, so the view does not start
    // following again. The last view covers 9990 to 9998.64 with labels at 9990, 9992, 9996 and
    // 9998, since the one at 9994 is hidden.
    const Row rows[] = {
        {"a minute in the middle", 4000, 4060, 5, 31},
        {"before the first", -100, -10, 0, 0},
        {"the whole session, zoomed out", -10, 2.0 * kCount - 3, 3, area.width() / 20},
        // Last: a view that reaches the newest point follows it again.
        {"the newest 8.64 s, one hidden, some under the legend", 2.0 * kCount - 10,
         2.0 * kCount - 1.36, 2, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        chart.plot()->xAxis->setRange(t0 + row.lower, t0 + row.upper);
        // The counter runs on for the lifetime of the store, so each view is judged by the
        // difference.
        const long long measuredBefore = notes.measuredTexts();
        chart.plot()->replot(QCustomPlot::rpImmediateRefresh);
        const std::vector<int> &drawn = notes.drawn();
        EXPECT_GE(static_cast<int>(drawn.size()), row.fewest);
        EXPECT_LE(static_cast<int>(drawn.size()), row.most);
        // Texts are measured once, and only near the shown range.
        EXPECT_LE(notes.measuredTexts() - measuredBefore, row.most + 10);

        QRectF previous;
        for (const int id : drawn) {
            const QRectF rect = notes.pixelRect(id);
            // Whole inside the chart, though 111 lies above the speed axis's
            // range, and clear of the legend.
            EXPECT_GE(rect.top(), area.top()) << id;
            // QRect's bottom() and right() name the last pixel inside, one less than the true
            // edge, hence the added 1.
            EXPECT_LE(rect.bottom(), area.bottom() + 1) << id;
            EXPECT_GE(rect.left(), area.left()) << id;
            EXPECT_LE(rect.right(), area.right() + 1) << id;
            EXPECT_FALSE(rect.intersects(legend)) << id;
            EXPECT_TRUE(notes.isShown(id)) << id;
            if (!previous.isNull()) {
                // The drawn ids are expected from left to right, so comparing each label with the
                // one before is enough to rule out overlaps.
                EXPECT_GE(rect.left(), previous.right()) << id;  // no overlap
            }
            previous = rect;
        }
        // Zoomed in, every label whose time is shown is drawn.
        if (row.upper - row.lower < 10) {
            // Of the views above, just the last one, 8.64 s wide, is narrow enough to come here.
            // There is room for each label in it, so leaving one out would be wrong.
            for (int id = 0; id < kCount; ++id) {
                const double x = chart.timeAxis()->coordToPixel(notes.x(id));
                if (notes.isShown(id) && x >= area.left() && x <= area.right()) {
                    EXPECT_NE(std::find(drawn.begin(), drawn.end(), id), drawn.end()) << id;
                }
            }
        }
    }
    // Repainting the same view measures nothing again.
    const long long measured = notes.measuredTexts();
    chart.plot()->replot(QCustomPlot::rpImmediateRefresh);
    EXPECT_EQ(notes.measuredTexts(), measured);
}

TEST(PlotChart, TimeAxisKeepsTheNewestPointInViewUntilTheUserScrollsAway)
{
    PlotChart chart;
    chart.resize(626, 260);
    chart.show();
    const double t0 = now() - 100;
    // The points end 22.77 s after t0, about 77 s before the present, so an axis that followed the
    // clock would not end at the newest point.
    for (int i = 0; i < 100; ++i) PlotChart::appendPoint(chart.channel(0), t0 + i * 0.23, i);
    chart.replotNow();
    const double newest = t0 + 99 * 0.23;
    EXPECT_DOUBLE_EQ(chart.timeAxis()->range().upper, newest);
    EXPECT_NEAR(chart.timeAxis()->range().size(), 8.64, 1e-6);

    // The newest point of any channel counts.
    PlotChart::appendPoint(chart.channel(2), newest + 1, 5);
    chart.replotNow();
    EXPECT_DOUBLE_EQ(chart.timeAxis()->range().upper, newest + 1);

    // A live reading: the axis ends at it, and stays there until the next.
    PlotChart::appendValue(chart.channel(1), 900);
    const double live = PlotChart::pointTime(chart.channel(1), 0);
    // Time passes without a new point. An axis that crept along with the clock would now end about
    // 0.1 s after the reading.
    waitFor(100);
    chart.replotNow();
    EXPECT_DOUBLE_EQ(chart.timeAxis()->range().upper, live);
    EXPECT_NEAR(chart.timeAxis()->range().size(), 8.64, 1e-6);

    // Dragging back in time stops the scrolling...
    const QRect area = chart.plot()->axisRect()->rect();
    // A third of the width is 2.88 s of the 8.64 s shown, so the view now ends that far before the
    // newest point.
    dragPlot(chart.plot(), area.center(), area.center() + QPoint(area.width() / 3, 0));
    chart.replotNow();
    const QCPRange scrolledBack = chart.timeAxis()->range();
    EXPECT_LT(scrolledBack.upper, live);
    // A newer point arrives while the user looks at earlier times, and the range must stay exactly
    // as it was left.
    PlotChart::appendPoint(chart.channel(0), live + 1, 3);
    chart.replotNow();
    EXPECT_EQ(chart.timeAxis()->range(), scrolledBack);

    // ...and dragging over the newest point again resumes it.
    dragPlot(chart.plot(), area.center(), area.center() - QPoint(area.width() * 2 / 3, 0));
    PlotChart::appendPoint(chart.channel(0), live + 2, 4);
    chart.replotNow();
    EXPECT_DOUBLE_EQ(chart.timeAxis()->range().upper, live + 2);
}

TEST(PlotChart, ValueAxesFollowTheMinimumAndMaximumOfTheirData)
{
    PlotChart chart;
    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    const double t = 1236405909;
    // Adds the values at one common time, as just their height matters here, and repaints so that
    // the ranges are worked out again. Values from earlier calls stay in the channel.
    const auto append = [&](int channel, std::initializer_list<double> values) {
        for (double v : values) PlotChart::appendPoint(chart.channel(channel), t, v);
        chart.replotNow();
    };

    append(0, {55, 30, 80});  // vehicle speed, Y axis 2
    // The highest point stands below the top border, by 12 % of the range.
    EXPECT_EQ(chart.valueAxis(1)->range(), QCPRange(30, 80 + 0.12 * 50));
    append(0, {130});
    // The maximum of 130 widens the span to 100, and the upper end becomes 142.
    EXPECT_EQ(chart.valueAxis(1)->range(), QCPRange(30, 130 + 0.12 * 100));
    EXPECT_EQ(chart.valueAxis(0)->range(), QCPRange(0, 4000));  // no data of its own yet

    // A single level keeps the start range, widened to take it in.
    append(2, {5});
    // With equal values there is no span to fit. 5 lies within the start range of 0 to 20, so that
    // range stays.
    EXPECT_EQ(chart.valueAxis(2)->range(), QCPRange(0, 20));
    chart.clearCurves();
    append(2, {25});
    // 25 lies above the start range, which is widened to 0 to 25 and then gets its 12 %, ending at
    // 28.
    EXPECT_EQ(chart.valueAxis(2)->range(), QCPRange(0, 25 + 0.12 * 25));

    // The logarithmic axis passes over values it cannot show.
    append(3, {0, 3, -1, 250});
    // The margin is 12 % of the length on a logarithmic scale, so it is a factor instead of a sum:
    // 83.3 to the power 0.12 is about 1.7, and the axis ends near 425. 0 and -1 have no logarithm
    // and do not count towards the minimum of 3.
    EXPECT_EQ(chart.valueAxis(3)->range(), QCPRange(3, 250 * std::pow(250.0 / 3, 0.12)));

    // Two channels on one axis: the axis spans both.
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("ini.cfg"));
    // Moves the third channel to the first axis, beside the engine speed.
    writeText(settings, "[channel3]\nyaxis = 1\n");
    ASSERT_TRUE(chart.loadChartSettings(settings));
    chart.clearCurves();
    append(1, {800, 3000});
    append(2, {2.5, 10});
    // The lowest value comes from one channel, 2.5, and the highest from the other, 3000. The span
    // of 2997.5 gives an upper end of 3359.7.
    EXPECT_EQ(chart.valueAxis(0)->range(), QCPRange(2.5, 3000 + 0.12 * 2997.5));
    // The axis the channel was moved away from has no data now and stays at its start range.
    EXPECT_EQ(chart.valueAxis(2)->range(), QCPRange(0, 20));
}

// Asks the axis's ticker for its labels directly, without painting. The ticker may also produce
// ticks just outside the range, and those are left out here.
QStringList shownLabels(const QCPAxis *axis, const QCPRange &range)
{
    QVector<double> ticks;
    QVector<QString> labels;
    axis->ticker()->generate(range, QLocale::c(), QLatin1Char('f'), axis->numberPrecision(), ticks,
                             nullptr, &labels);
    QStringList shown;
    for (int i = 0; i < ticks.size(); ++i)
        if (range.contains(ticks[i])) shown << labels[i];
    return shown;
}

TEST(PlotChart, LogarithmicAxisLabelsAreFixedNotationAndDistinct)
{
    PlotChart chart;
    const QCPAxis *consumption = chart.valueAxis(3);
    // Over several decades just the powers of ten are labelled, and 701 itself gets no label.
    EXPECT_EQ(shownLabels(consumption, QCPRange(1, 701)),
              QStringList({QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")}));

    // Over a narrow range the labels take the decimals they need.
    const QStringList narrow = shownLabels(consumption, QCPRange(1, 2));
    ASSERT_GE(narrow.size(), 3);
    // A set drops duplicates, so equal sizes mean that no two ticks carry the same text, as 1.2
    // and 1.4 would if both were written as 1.
    EXPECT_EQ(QSet<QString>(narrow.begin(), narrow.end()).size(), narrow.size())
        << narrow.join(' ').toStdString();
    for (const QString &label : narrow) EXPECT_FALSE(label.contains(QLatin1Char('e')));
}

TEST(PlotChart, PrintPreviewNamesTheDocument)
{
    PlotChart chart;
    chart.resize(626, 260);
    QString documentName;
    bool previewed = false;
    // The preview is modal and holds up the trigger below until it is closed. The timer fires in
    // the dialog's own event loop, reads the name and closes it. If something else is active,
    // previewed stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) return;
        previewed = true;
        documentName = dialog->printer()->docName();
        dialog->reject();
    });
    // The print preview is the toolbar's one action, so it is at index 0. The call returns after
    // the dialog was rejected.
    chart.toolBar()->actions().at(0)->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_EQ(documentName, QStringLiteral("行车曲线图"));
}

}  // namespace

namespace {

// A recording loaded or replayed opens at the configured span at its end;
// the action, or a double click on the curves, shows it whole and back.
TEST(PlotChart, WholeRecordingActionAndDoubleClickToggleTheView)
{
    PlotChart chart;
    ASSERT_TRUE(chart.loadChartSettings(shippedSettingsPath()));
    chart.resize(626, 260);
    chart.show();
    QAction *whole = chart.addWholeRecordingAction();
    EXPECT_EQ(whole->text(), QStringLiteral("显示全部"));
    const double t0 = 1700000000;
    // 3600 points at 0.25 s cover 899.75 s, far more than the 8.64 s shown at first, so the two
    // views cannot be mistaken for each other.
    for (int i = 0; i < 3600; ++i) PlotChart::appendPoint(chart.channel(1), t0 + i * 0.25, i);
    chart.replotNow();
    const QCPAxis *time = chart.timeAxis();
    EXPECT_NEAR(time->range().size(), 8.64, 1e-6);

    // The action changes the view's mode, and the repaint that follows works out the range: from
    // the first point to the last one.
    whole->trigger();
    chart.replotNow();
    EXPECT_DOUBLE_EQ(time->range().lower, t0);
    EXPECT_DOUBLE_EQ(time->range().upper, t0 + 3599 * 0.25);

    const QPoint centre = chart.plot()->axisRect()->rect().center();
    // The action and the double click share one state: the chart was made whole by the action, so
    // the first double click goes back to the short view at the recording's end.
    QTest::mouseDClick(chart.plot(), Qt::LeftButton, Qt::NoModifier, centre);
    chart.replotNow();
    EXPECT_NEAR(time->range().size(), 8.64, 1e-6);
    EXPECT_DOUBLE_EQ(time->range().upper, t0 + 3599 * 0.25);
    // A second double click shows the whole recording again, so the toggle works in both
    // directions from the mouse alone.
    QTest::mouseDClick(chart.plot(), Qt::LeftButton, Qt::NoModifier, centre);
    chart.replotNow();
    EXPECT_DOUBLE_EQ(time->range().lower, t0);
}

}  // namespace
