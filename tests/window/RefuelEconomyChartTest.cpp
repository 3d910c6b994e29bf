/*
 * Checks the chart of fuel consumption and price that belongs to the refuelling list. One test
 * takes the whole path: it builds a real database, lets a RefuelLog load it and delete from it,
 * and counts the chart's points after each reload. The other leaves out database and log, hands
 * ready-made series to a DatedChart and inspects ticks, labels and ranges after a replot. In both,
 * series 0 is the consumption, which needs an earlier fill to measure from, and series 1 the
 * price, so three fills give two points and three.
 */
#include "common/ProgramFiles.h"
#include "components/Database.h"
#include "components/plot/DatedChart.h"
#include "faults/ObdDatabase.h"
#include "refuel/RefuelLog.h"
#include "support/ScriptedDialogService.h"

#include <qcustomplot.h>

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTreeView>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

int pointCount(const DatedChart &chart, int series)
{
    return chart.graph(series)->dataCount();
}

// The chart beside the refuelling list follows every reload of the list,
// the one after a delete included.
TEST(RefuelEconomyChart, FollowsTheList)
{
    QTemporaryDir folder;
    ProgramFiles files;
    files.programFolder = folder.path();
    ASSERT_TRUE(buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"),
                                 databasePath(folder.path()), QString()));
    {
        // The extra scope ends this connection before the log opens the same file.
        Database db;
        ASSERT_TRUE(db.openMdb(databasePath(folder.path()), QString()));
        const std::tuple<const char *, double, double, double> fills[] = {
            {"2024-01-01", 1000, 30, 5},
            {"2024-01-15", 1500, 40, 6},
            {"2024-02-01", 1900, 36, 6.5}};
        // The amount is worked out here, since the log reads it as stored: 30 * 5 = 150 for the
        // first fill.
        for (auto [date, odometer, quantity, price] : fills)
            ASSERT_TRUE(db.execute(
                QStringLiteral("insert into 加油记录 (日期, 里程表, 加油量, "
                               "单价, 总金额) values (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(date), odometer, quantity, price, quantity * price}));
    }

    ScriptedDialogService dialogs;
    QWidget page;
    auto *list = new QTreeView(&page);
    QPushButton buttons[3];
    QLabel labels[6];
    auto *chart = new DatedChart(&page);
    // Locals are destroyed in reverse order, so the log, declared after the widgets it holds
    // pointers to, goes before them.
    RefuelLog log(
        files, dialogs,
        RefuelLogControls{list, &buttons[0], &buttons[1], &buttons[2], &labels[0], &labels[1],
                          &labels[2], &labels[3], &labels[4], &labels[5], chart});
    log.connectControls();
    EXPECT_EQ(pointCount(*chart, 0), 0);
    EXPECT_TRUE(chart->showsEmptyText());  // the empty chart says why
    // in lines that fit a narrow chart, with no 1970 dates on its axes
    page.show();
    chart->resize(230, 140);
    // The replot lays the chart out at its new size; the axis rect's width below is current only
    // after that.
    chart->plot()->replot();
    const QStringList lines = chart->shownEmptyText().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString &line : lines)
        EXPECT_LE(QFontMetrics(chart->plot()->font()).horizontalAdvance(line),
                  chart->plot()->axisRect()->width());
    EXPECT_FALSE(chart->plot()->xAxis->tickLabels());

    log.loadRefuelLog();
    ASSERT_EQ(pointCount(*chart, 0), 2);
    // The last interval: 36 litres over 1900 - 1500 = 400 km make 9 litres per 100 km.
    EXPECT_EQ(chart->graph(0)->data()->at(1)->value, 9);
    EXPECT_EQ(pointCount(*chart, 1), 3);
    EXPECT_FALSE(chart->showsEmptyText());
    EXPECT_TRUE(chart->plot()->xAxis->tickLabels());

    // Rows run by date, so row 2 is the fill of 2024-02-01. Without it two fills and one interval
    // are left.
    list->setCurrentIndex(list->model()->index(2, 1));
    dialogs.messageAnswers = {MessageAnswer::Yes};
    log.deleteSelectedRecord();
    EXPECT_EQ(pointCount(*chart, 0), 1);
    EXPECT_EQ(pointCount(*chart, 1), 2);
}

// Fills are points in time: with one, two or a few fills the date axis
// has ticks on whole days only, on the fill dates, no date twice, and the
// value axes do not run below 0; the right axis's numbers stay apart.
TEST(RefuelEconomyChart, FewFillsOnWholeDays)
{
    struct Case {
        const char *name;
        std::vector<const char *> dates;
    };
    const Case cases[] = {
        {"one fill", {"2024-03-10"}},
        {"two fills a day apart", {"2024-03-10", "2024-03-11"}},
        {"two fills on one day", {"2024-03-10", "2024-03-10"}},
        {"two fills two months apart", {"2024-01-05", "2024-03-10"}},
        {"many fills",
         {"2024-01-05", "2024-01-20", "2024-02-03", "2024-02-20", "2024-03-10", "2024-03-30",
          "2024-04-15"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DatedChart chart;
        chart.resize(260, 181);
        chart.show();
        DatedChart::Series consumption{"油耗", "升/百公里", Qt::red, {}};
        DatedChart::Series price{"油价", "元/升", Qt::blue, {}};
        std::set<double> fillDays;
        for (size_t i = 0; i < c.dates.size(); ++i) {
            const double t = DatedChart::dayTime(QDate::fromString(c.dates[i], Qt::ISODate));
            // A set, so the case with two fills on one day expects a single tick.
            fillDays.insert(t);
            price.points.push_back({t, 6.5 + 0.1 * double(i)});
            // The first fill has no consumption, which leaves that series empty in the one-fill
            // case; the last check of the loop relies on it.
            if (i > 0) consumption.points.push_back({t, 0.2});
        }
        chart.setSeries(consumption, price, QStringLiteral("至少两次加油记录后显示油耗曲线"));
        // Tick vectors are made during a replot; read earlier, they would not belong to these
        // series.
        chart.plot()->replot();

        const QVector<double> ticks = chart.plot()->xAxis->tickVector();
        ASSERT_FALSE(ticks.isEmpty());
        // The axis counts seconds, 86400 to a day, so a tick on a whole day leaves no remainder.
        for (const double t : ticks) EXPECT_EQ(std::fmod(t, 86400.0), 0.0) << t;
        const QVector<QString> labels = chart.plot()->xAxis->tickVectorLabels();
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        // Seven fill days are too many to ask for a tick on each; that case is held to whole days
        // and distinct labels.
        if (fillDays.size() <= 4) {
            EXPECT_EQ(std::set<double>(ticks.begin(), ticks.end()), fillDays);
        }
        for (QCPAxis *axis : {chart.plot()->yAxis, chart.plot()->yAxis2})
            EXPECT_GE(axis->range().lower, 0.0);
        // Numbers on the right axis a line and more apart.
        QCPAxis *right = chart.plot()->yAxis2;
        const QVector<double> values = right->tickVector();
        const int lineHeight = QFontMetrics(right->tickLabelFont()).height();
        for (qsizetype i = 1; i < values.size(); ++i)
            EXPECT_GT(
                std::fabs(right->coordToPixel(values[i]) - right->coordToPixel(values[i - 1])),
                lineHeight);
        // A left axis without points shows no numbers.
        EXPECT_EQ(chart.plot()->yAxis->tickLabels(), !consumption.points.empty());
    }
}

}  // namespace
