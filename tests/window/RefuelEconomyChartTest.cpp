#include "common/SharedState.h"
#include "components/Database.h"
#include "components/plot/DatedChart.h"
#include "faults/ObdDatabase.h"
#include "refuel/RefuelLog.h"
#include "support/ScriptedDialogService.h"

#include <qcustomplot.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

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
    SharedState state;
    state.files.programFolder = folder.path();
    ASSERT_TRUE(buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"),
                                 databasePath(folder.path()), QString()));
    {
        Database db;
        ASSERT_TRUE(db.openMdb(databasePath(folder.path()), QString()));
        const std::tuple<const char *, double, double, double> fills[] = {
            {"2024-01-01", 1000, 30, 5},
            {"2024-01-15", 1500, 40, 6},
            {"2024-02-01", 1900, 36, 6.5}};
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
    RefuelLog log(
        state, dialogs,
        RefuelLogControls{list, &buttons[0], &buttons[1], &buttons[2], &labels[0], &labels[1],
                          &labels[2], &labels[3], &labels[4], &labels[5], chart});
    log.connectControls();
    EXPECT_EQ(pointCount(*chart, 0), 0);
    EXPECT_TRUE(chart->showsEmptyText());  // the empty chart says why
    // in lines that fit a narrow chart, with no 1970 dates on its axes
    page.show();
    chart->resize(230, 140);
    chart->plot()->replot();
    const QStringList lines = chart->shownEmptyText().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString &line : lines)
        EXPECT_LE(QFontMetrics(chart->plot()->font()).horizontalAdvance(line),
                  chart->plot()->axisRect()->width());
    EXPECT_FALSE(chart->plot()->xAxis->tickLabels());

    log.loadRefuelLog();
    ASSERT_EQ(pointCount(*chart, 0), 2);
    EXPECT_EQ(chart->graph(0)->data()->at(1)->value, 9);
    EXPECT_EQ(pointCount(*chart, 1), 3);
    EXPECT_FALSE(chart->showsEmptyText());
    EXPECT_TRUE(chart->plot()->xAxis->tickLabels());

    list->setCurrentIndex(list->model()->index(2, 1));
    dialogs.messageAnswers = {MessageAnswer::Yes};
    log.deleteSelectedRecord();
    EXPECT_EQ(pointCount(*chart, 0), 1);
    EXPECT_EQ(pointCount(*chart, 1), 2);
}

}  // namespace
