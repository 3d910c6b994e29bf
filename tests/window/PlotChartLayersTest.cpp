#include "components/plot/PlotChart.h"

#include <qcustomplot.h>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// New points inside the value axes' ranges redraw only the curves' layer,
// and copy it onto the screen only where it draws; what shows, rendered and
// on the screen, is what a whole repaint draws: curves, time axis, grid,
// value axes, legend and annotations.
TEST(PlotChart, ACurvesOnlyRepaintShowsWhatAWholeRepaintShows)
{
    PlotChart chart;
    chart.resize(626, 260);
    chart.show();
    QTest::qWait(100);
    int wholeRepaints = 0;
    QObject::connect(chart.plot(), &QCustomPlot::afterReplot, [&] { ++wholeRepaints; });

    const double t0 = 1718000000.0;
    auto addReading = [&](int i) {
        const double wave = (i % 7) / 7.0;
        PlotChart::appendPoint(chart.channel(0), t0 + i * 0.233, 20 + 60 * wave);
        PlotChart::appendPoint(chart.channel(1), t0 + i * 0.233, 800 + 2000 * wave);
        PlotChart::appendPoint(chart.channel(2), t0 + i * 0.233, 2 + 5 * wave);
        PlotChart::appendPoint(chart.channel(3), t0 + i * 0.233, 1 + 9 * wave);
    };
    // The chart as the screen shows it (what was painted and not repainted
    // since stays).
    const auto onScreen = [&] {
        return chart.screen()->grabWindow(chart.window()->winId()).toImage();
    };
    for (int i = 0; i < 60; ++i) addReading(i);
    const PlotAnnotation label = chart.addAnnotation();
    PlotChart::setAnnotation(label, PlotChart::channelName(chart.channel(0)),
                             QStringLiteral("6:00\r\n12.5km"), t0 + 55 * 0.233, 50, Qt::gray, true);
    chart.replotNow();
    ASSERT_GE(wholeRepaints, 1);  // the value axes took in the data

    // Each reading moves the time axis; the values stay within the ranges.
    for (int i = 60; i < 64; ++i) {
        SCOPED_TRACE(i);
        addReading(i);
        wholeRepaints = 0;
        chart.replotNow();
        EXPECT_EQ(wholeRepaints, 0);
        const QImage layered = chart.plot()->grab().toImage();
        const QImage layeredOnScreen = onScreen();
        chart.plot()->replot(QCustomPlot::rpImmediateRefresh);
        EXPECT_EQ(wholeRepaints, 1);
        EXPECT_TRUE(layered == chart.plot()->grab().toImage());
        EXPECT_TRUE(layeredOnScreen == onScreen());
    }

    // A value beyond a range changes that axis: the chart is drawn whole.
    PlotChart::appendPoint(chart.channel(0), t0 + 64 * 0.233, 300);
    wholeRepaints = 0;
    chart.replotNow();
    EXPECT_EQ(wholeRepaints, 1);
}
