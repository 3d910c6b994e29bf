#include "common/ProgramFiles.h"
#include "components/ElidingComboBox.h"
#include "components/plot/CurveFile.h"
#include "components/plot/PlotChart.h"
#include "recording/RecordingNames.h"
#include "recording/WaveCompareWindow.h"

#include <qcustomplot.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kStemA = QStringLiteral(u"2009年3月7日14时5分9秒");
const QString kStemB = QStringLiteral(u"2009年3月8日9时0分0秒");

// A program folder with ini.cfg and a curve folder holding recording A
// (3 points a channel), recording B (5 points a channel) and notes.dat.
class WaveCompareWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid());
        m_files.programFolder = m_program.path();
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                                m_program.filePath(QStringLiteral("ini.cfg"))));
        ASSERT_TRUE(QDir(m_program.path()).mkdir(QStringLiteral("Curve")));
        writeRecording(kStemA, 3);
        writeRecording(kStemB, 5);
        QFile notes(QDir(curveFolder()).filePath(QStringLiteral("notes.dat")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("not a curve\n");
    }

    QString curveFolder() const { return curveFolderPath(m_program.path()); }

    // Channel c's values are c * 100 + i, so a wrong file in a channel shows.
    void writeRecording(const QString &stem, int points)
    {
        for (int c = 1; c <= 4; ++c) {
            std::vector<CurvePoint> curve;
            for (int i = 0; i < points; ++i)
                curve.push_back({1236400000.0 + i * 0.25, c * 100.0 + i});
            ASSERT_TRUE(writeCurveFile(curveFilePath(curveFolder(), stem, c), curve));
        }
    }

    template <typename T>
    static T *child(const WaveCompareWindow &w, const QString &name)
    {
        T *found = w.findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The user picks an entry of the recording list.
    static void choose(const WaveCompareWindow &w, const QString &text)
    {
        QComboBox *box = child<QComboBox>(w, QStringLiteral("组合框1"));
        const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    static std::vector<int> pointCounts(const PlotChart *chart)
    {
        std::vector<int> counts;
        for (int k = 0; k < 4; ++k) counts.push_back(PlotChart::pointCount(chart->channel(k)));
        return counts;
    }

    static QString labelText(const WaveCompareWindow &w, const QString &name)
    {
        return child<QLabel>(w, name)->text();
    }

    QTemporaryDir m_program;
    ProgramFiles m_files;
};

TEST_F(WaveCompareWindowTest, ListsEachRecordingOnceAndLoadsAllFourCurves)
{
    WaveCompareWindow w(m_files);
    QComboBox *box = child<QComboBox>(w, QStringLiteral("组合框1"));
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{QString(), kStemA, kStemB}));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(pointCounts(w.chart1()), (std::vector<int>{0, 0, 0, 0}));

    // Opening binds chart 一.
    EXPECT_EQ(w.boundChart(), w.chart1());

    choose(w, kStemA);
    EXPECT_EQ(pointCounts(w.chart1()), (std::vector<int>{3, 3, 3, 3}));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.chart1()->channel(k)->data()->at(2)->value, (k + 1) * 100.0 + 2);
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图一")),
              QStringLiteral(u"波形图(一)：  ") + kStemA);
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图二")), QStringLiteral("波形图(二)"));
}

// A name longer than the box ends with "…" instead of being cut through a
// character; the tip holds all of it.
TEST_F(WaveCompareWindowTest, ALongRecordingNameEndsWithAnEllipsis)
{
    const QString stem = QStringLiteral(u"2026年12月14日20时13分36秒");
    writeRecording(stem, 2);
    WaveCompareWindow w(m_files);
    w.show();
    choose(w, stem);
    const auto *box =
        qobject_cast<ElidingComboBox *>(child<QComboBox>(w, QStringLiteral("组合框1")));
    ASSERT_NE(box, nullptr);
    const QString shown = box->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(stem.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_EQ(box->toolTip(), stem);
}

TEST_F(WaveCompareWindowTest, ChartsOpenWithTheSettingsFileAsAfterALoad)
{
    WaveCompareWindow w(m_files);
    const auto colours = [](const PlotChart *chart) {
        QStringList names;
        for (int k = 0; k < 4; ++k) names << chart->channel(k)->pen().color().name();
        return names;
    };
    const QStringList atOpening = colours(w.chart2());
    EXPECT_EQ(atOpening[0], QStringLiteral("#ff0000"));  // the file's speed colour
    EXPECT_EQ(colours(w.chart1()), atOpening);
    choose(w, kStemA);
    EXPECT_EQ(colours(w.chart1()), atOpening);
}

TEST_F(WaveCompareWindowTest, LoadingIntoChartTwoLeavesChartOne)
{
    WaveCompareWindow w(m_files);
    choose(w, kStemA);

    child<QRadioButton>(w, QStringLiteral("单选框2"))->click();
    // The radio button only changes the handles, not a chart.
    EXPECT_EQ(w.boundChart(), w.chart2());
    EXPECT_EQ(pointCounts(w.chart1()), (std::vector<int>{3, 3, 3, 3}));

    choose(w, kStemB);
    EXPECT_EQ(pointCounts(w.chart2()), (std::vector<int>{5, 5, 5, 5}));
    EXPECT_EQ(pointCounts(w.chart1()), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图一")),
              QStringLiteral(u"波形图(一)：  ") + kStemA);
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图二")),
              QStringLiteral(u"波形图(二)：  ") + kStemB);

    // Another recording into the same chart replaces its curves and label.
    choose(w, kStemA);
    EXPECT_EQ(pointCounts(w.chart2()), (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图二")),
              QStringLiteral(u"波形图(二)：  ") + kStemA);

    // The check boxes act on the current chart only: channel 1 and Y axis 2.
    child<QCheckBox>(w, QStringLiteral("选择框_车速"))->click();
    EXPECT_FALSE(w.chart2()->channel(0)->visible());
    EXPECT_FALSE(w.chart2()->valueAxis(1)->visible());
    EXPECT_TRUE(w.chart2()->valueAxis(0)->visible());
    EXPECT_TRUE(w.chart1()->channel(0)->visible());
    EXPECT_TRUE(w.chart1()->valueAxis(1)->visible());
}

// A loaded recording opens at the configured 8.64 s at its end; each chart's
// "显示全部" shows it whole and back, and so does a double click on it.
TEST_F(WaveCompareWindowTest, ALoadedRecordingIsShownWholeByTheButtonOrADoubleClick)
{
    writeRecording(kStemB, 400);  // 100 s
    WaveCompareWindow w(m_files);
    w.show();
    choose(w, kStemB);
    PlotChart *chart = w.chart1();
    chart->replotNow();
    const QCPAxis *time = chart->timeAxis();
    EXPECT_NEAR(time->range().size(), 8.64, 1e-6);

    QAction *whole = nullptr;
    for (QAction *a : chart->toolBar()->actions())
        if (a->text() == QStringLiteral("显示全部")) whole = a;
    ASSERT_NE(whole, nullptr);
    QWidget *button = chart->toolBar()->widgetForAction(whole);
    ASSERT_TRUE(button && button->isVisible());
    // Not under the chart's title, which stands on the toolbar's row.
    EXPECT_FALSE(button->geometry()
                     .translated(chart->toolBar()->mapTo(&w, QPoint()))
                     .intersects(child<QLabel>(w, QStringLiteral("标签_波形图一"))->geometry()));

    QTest::mouseClick(button, Qt::LeftButton);
    chart->replotNow();
    EXPECT_DOUBLE_EQ(time->range().lower, 1236400000.0);
    EXPECT_DOUBLE_EQ(time->range().upper, 1236400000.0 + 399 * 0.25);
    EXPECT_NEAR(w.chart2()->timeAxis()->range().size(), 8.64, 1e-6);  // chart 二 as it was

    QTest::mouseDClick(chart->plot(), Qt::LeftButton, Qt::NoModifier,
                       chart->plot()->axisRect()->rect().center());
    chart->replotNow();
    EXPECT_NEAR(time->range().size(), 8.64, 1e-6);
}

TEST_F(WaveCompareWindowTest, EmptyEntryClearsTheChartAndItsLabel)
{
    WaveCompareWindow w(m_files);
    child<QRadioButton>(w, QStringLiteral("单选框2"))->click();
    choose(w, kStemB);
    child<QCheckBox>(w, QStringLiteral("选择框_转速"))->click();
    ASSERT_FALSE(w.chart2()->channel(1)->visible());

    choose(w, QString());
    EXPECT_EQ(pointCounts(w.chart2()), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(labelText(w, QStringLiteral("标签_波形图二")), QStringLiteral("波形图(二)"));
    // The settings file is read again: the hidden channel shows, while its
    // check box stays as the user left it.
    EXPECT_TRUE(w.chart2()->channel(1)->visible());
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("选择框_转速"))->isChecked());
}

TEST_F(WaveCompareWindowTest, MissingCurveFolderIsCreatedAndListStaysEmpty)
{
    ASSERT_TRUE(QDir(curveFolder()).removeRecursively());
    WaveCompareWindow w(m_files);
    EXPECT_EQ(child<QComboBox>(w, QStringLiteral("组合框1"))->count(), 0);
    EXPECT_TRUE(QDir(curveFolder()).exists());
}

TEST_F(WaveCompareWindowTest, ResizingLaysOutTheCharts)
{
    WaveCompareWindow w(m_files);
    w.show();  // a hidden widget gets its resize event only when shown
    w.resize(646, 480);
    EXPECT_EQ(w.chart1()->geometry(), QRect(0, 85, 640, 200));
    EXPECT_EQ(w.chart2()->geometry(), QRect(0, 280, 640, 200));
    w.resize(647, 481);
    EXPECT_EQ(w.chart2()->geometry(), QRect(0, 281, 641, 200));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("标签_波形图二"))->geometry(),
              QRect(388, 288, 240, 24));
}

}  // namespace
