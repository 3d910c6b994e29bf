/*
 * Drives a whole main window with device frames and checks what its controls, gauges, chart and
 * layout show. The fixture feeds frame text through a FeedSource into the window's session, then
 * flushes the live display so that the result can be read at once. Controls are found by object
 * name, which ties the tests to the names used in the design. Several tests switch between the
 * standard and the instrument view, as each view updates its own controls and the other catches up
 * on return. Tests that depend on real painting or window states show the window and wait for
 * events.
 */
#include "common/ProgramFiles.h"
#include "components/plot/ChartAnnotations.h"
#include "components/plot/PlotChart.h"
#include "support/FeedSource.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowLayout.h"
#include "ui/StatusBar.h"
#include "ui/instruments/ValueDisplay.h"

#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using frames::kExample;
using frames::withBytes;

// Holds one window with its collaborators. Members are destroyed in reverse order, so the feed
// goes before the window whose session it uses, and the window goes before the files and dialogs
// it was built with.
class MainWindowViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is set before the window is built, so the window starts with the data
        // folder given by the build.
        files.programFolder = QStringLiteral(ORDAVIA_DATA_DIR);
        window = std::make_unique<MainWindow>(files, dialogs);
    }

    // Finds a descendant by its object name at whatever depth it sits. A missing control is
    // reported with its name and returned as null.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char *field) const { return child<QLineEdit>(field)->text(); }

    // Feeds frames as received bytes and lets the display tick run.
    void receive(std::initializer_list<std::string> frameTexts)
    {
        // The feed is created on first use and then kept, so later calls continue the same byte
        // stream. Calling flush() directly spares the tests a wait for the display timer.
        if (!source) source.emplace(window->session());
        for (const auto &t : frameTexts) source->bytes(frames::bytesOf(t));
        window->liveDisplay().flush();
    }
    int points(int channel) const
    {
        // Tests count channels from 1 as the user does, while the chart counts from 0: points(1)
        // reads channel(0).
        return PlotChart::pointCount(window->controls().iPlotX1->channel(channel - 1));
    }

    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    std::optional<FeedSource> source;  // frames as a device would send them
};

TEST_F(MainWindowViews, ControlsStartAsDesigned)
{
    window->show();
    window->showStandardView();
    // isHidden() reads a control's own flag. isVisible() would also be false for a control that
    // merely sits on an unselected tab page.
    for (const char *hidden : {"按钮_停止读取", "进度条1", "图片框", "图片框_背景",
                               "编辑框_连续接收", "标签4", "数据源"})
        EXPECT_TRUE(child(hidden)->isHidden()) << hidden;

    const std::pair<const char *, const char *> labels[] = {
        {"标签_转速", "转    速："},
        {"标签6", "转/分"},
        {"标签_瞬时油耗2", "L/100km"},
        {"标签_点火提前角", "点火提前角："},
        {"标签12", "公  里"},
        {"标签17", "时    钟："},
        {"标签_本次行驶里程", "里程：  0 km"},
        {"标签_本次行驶平均油耗", "平均油耗：  0 L/100km"},
        {"标签_总里程", "总 里 程："},
        {"透明标签_故障表", "故 障 表："},
    };
    for (auto [name, caption] : labels) {
        EXPECT_EQ(child<QLabel>(name)->text(), QString::fromUtf8(caption)) << name;
        EXPECT_FALSE(child(name)->isHidden()) << name;
    }
    EXPECT_EQ(text("编辑框_串口号"), QStringLiteral("1"));
    // The reading fields show readings; the user types nothing there.
    for (auto *field : child("分组框_数据显示")->findChildren<QLineEdit *>())
        EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();

    auto tabTitles = [](QTabWidget *t) {
        QStringList titles;
        for (int i = 0; i < t->count(); ++i) titles << t->tabText(i);
        return titles;
    };
    EXPECT_EQ(tabTitles(child<QTabWidget>("选择夹1")),
              QStringList({"串口", "数据", "波形", "故障码", "加油记录"}));
    EXPECT_EQ(tabTitles(child<QTabWidget>("选择夹2")),
              QStringList({"曲线", "表格", "加油记录", "列表统计"}));
    auto *list = child<QAbstractItemView>("超级列表框_列表统计");
    EXPECT_EQ(list->model()->columnCount(), 13);
    // Sections count from 0, so 12 is the last of the 13 columns.
    EXPECT_EQ(list->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("时钟"));
    for (const char *box : {"选择框_车速", "选择框_转速", "选择框_喷油脉宽", "选择框_瞬时油耗"})
        EXPECT_TRUE(child<QCheckBox>(box)->isChecked()) << box;
    EXPECT_EQ(window->statusBar1()->part(1), QStringLiteral(" 关  闭"));
    EXPECT_EQ(window->statusBar1()->partToolTip(1), QStringLiteral("串口已经关闭"));
}

// Every control the layout places is one the window has, at both widths.
TEST_F(MainWindowViews, TheLayoutNamesOnlyControlsThatExist)
{
    // One width lies below and one above the change of layout between 790 and 791, so both sets of
    // placements are looked up.
    for (const QSize size : {QSize(640, 460), QSize(1920, 1000)}) {
        for (const Placement &p : computeMainWindowLayout(size.width(), size.height()).placements)
            EXPECT_NE(window->centralWidget()->findChild<QWidget *>(p.name), nullptr)
                << p.name.toStdString();
    }
}

TEST_F(MainWindowViews, ExampleReadingInTheStandardView)
{
    window->showStandardView();
    // One frame must reach the text fields, the unit label, the four curves and the received text
    // together.
    receive({std::string(kExample)});

    const std::pair<const char *, const char *> fields[] = {
        {"编辑框_故障码", "0000"},  {"编辑框_电瓶电压", "12.4"}, {"编辑框_水温", "88"},
        {"编辑框_转速", "3000"},    {"编辑框_点火提前角", "12"}, {"编辑框_喷油脉宽", "4"},
        {"编辑框_瞬时油耗", "7.5"}, {"编辑框_车速", "80"},       {"编辑框_里程", "123.4"},
        {"编辑框_总耗油量", "10"},  {"编辑框_平均油耗", "8"},    {"编辑框_时钟", "14：05"},
    };
    for (auto [name, value] : fields) EXPECT_EQ(text(name), QString::fromUtf8(value)) << name;
    EXPECT_EQ(child<QLabel>("标签_瞬时油耗2")->text(), QStringLiteral("L/100km"));
    for (int ch = 1; ch <= 4; ++ch) EXPECT_EQ(points(ch), 1) << ch;
    // In channel order: speed, engine speed, injection width, consumption. This differs from the
    // order of the fields above.
    const double values[] = {80, 3000, 4, 7.5};
    for (int ch = 1; ch <= 4; ++ch)
        EXPECT_EQ(window->controls().iPlotX1->channel(ch - 1)->data()->at(0)->value,
                  values[ch - 1]);
    EXPECT_EQ(window->liveDisplay().receiveText().bytes(), QByteArray(kExample.data()) + "\r\n");

    // One-byte consumption, and back.
    receive({withBytes(kExample, 14, "FF9C")});
    EXPECT_EQ(text("编辑框_瞬时油耗"), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>("标签_瞬时油耗2")->text(), QStringLiteral("L/小时"));
    EXPECT_EQ(window->controls().iPlotX1->channel(3)->data()->at(1)->value, 1.0);
    receive({std::string(kExample)});
    EXPECT_EQ(child<QLabel>("标签_瞬时油耗2")->text(), QStringLiteral("L/100km"));
}

TEST_F(MainWindowViews, InstrumentViewMovesGaugesAndTheCurvesGetEveryReading)
{
    window->showInstrumentView();
    // FFF6 read as a signed 16-bit number is -10, which the display shows as -0.1. A value read as
    // unsigned would give 655.26 instead.
    receive({withBytes(kExample, 10, "FFF6")});
    // The hidden curves get the reading; only their repaint waits.
    for (int ch = 1; ch <= 4; ++ch) EXPECT_EQ(points(ch), 1) << ch;
    // The gauges have their own order: index 7 takes the ignition angle, -0.1, and index 9 the
    // engine speed, 3000. The small tolerance allows for decimal fractions that have no exact
    // binary form.
    const double expected[] = {123.4, 88, 80, 3, 7.5, 8, 4, -0.1, 80, 3000};
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_NEAR(window->controls().gauges[slot]->value(), expected[slot], 1e-9) << slot + 1;
    // The hidden fields are left alone and brought up to date on the way back.
    EXPECT_EQ(text("编辑框_点火提前角"), QString());
    window->showStandardView();
    EXPECT_EQ(text("编辑框_点火提前角"), QStringLiteral("-0.1"));
}

// Each display tick with new points draws the live chart once, with the
// fields; a tick with nothing new for the curves leaves it alone.
TEST_F(MainWindowViews, TheLiveChartIsDrawnOncePerTickWithNewPoints)
{
    window->showStandardView();
    window->show();
    // A window that is not on the screen does not paint, so the count would stay at zero without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Lets the first paints pass before the counter is connected, so that they are not counted.
    QTest::qWait(200);
    int repaints = 0;
    QObject::connect(window->controls().iPlotX1, &PlotChart::repainted, [&] { ++repaints; });
    // The feed is created here instead of through receive(), which would flush by itself. This way
    // the display's own timer has to do the work.
    source.emplace(window->session());
    for (int i = 1; i <= 3; ++i) {
        source->bytes(frames::bytesOf(std::string(kExample)));
        QTest::qWait(150);  // the display tick, and the chart's own timer
        EXPECT_EQ(repaints, i);
        EXPECT_EQ(points(1), i);
    }
    // No bytes came in since the last tick, so this flush must not cause a fourth repaint.
    window->liveDisplay().flush();
    QTest::qWait(100);
    EXPECT_EQ(repaints, 3);
}

TEST_F(MainWindowViews, TripSummaryCountsUpToTheLastReading)
{
    window->showStandardView();
    // The first reading becomes the start of the trip, so the distance driven is still 0.
    receive({withBytes(kExample, 17, "04D2")});  // 123.4 km, 10 L
    EXPECT_EQ(child<QLabel>("标签_本次行驶里程")->text(), QStringLiteral("里程：  0 km"));
    // 04D4 is 1236, shown as 123.6 km, and 03EA is 1002, shown as 10.02 L. The trip is then 0.2 km
    // and 0.02 L, and 0.02 / 0.2 * 100 gives 10 L/100km.
    receive({withBytes(withBytes(kExample, 17, "04D4"), 19, "03EA")});  // 123.6 km, 10.02 L
    EXPECT_EQ(child<QLabel>("标签_本次行驶里程")->text(), QStringLiteral("里程：  0.2 km"));
    EXPECT_EQ(child<QLabel>("标签_本次行驶油量")->text(), QStringLiteral("油量：  0.02 L"));
    EXPECT_EQ(child<QLabel>("标签_本次行驶平均油耗")->text(),
              QStringLiteral("平均油耗：  10 L/100km"));
}

TEST_F(MainWindowViews, ChannelBoxesAnnotationAndReset)
{
    window->show();
    window->showStandardView();
    // Index 2 is the curves page. It is brought to the front so that the click goes to a check box
    // that is on show.
    child<QTabWidget>("选择夹1")->setCurrentIndex(2);
    QTest::mouseClick(child<QCheckBox>("选择框_转速"), Qt::LeftButton);
    // Channels and axes are numbered crosswise: channel index 1, engine speed, is drawn against
    // value axis 0, and channel index 0, speed, against axis 1. Hiding one pair must leave the
    // other visible.
    EXPECT_FALSE(window->controls().iPlotX1->channel(1)->visible());
    EXPECT_FALSE(window->controls().iPlotX1->valueAxis(0)->visible());
    EXPECT_TRUE(window->controls().iPlotX1->channel(0)->visible());
    EXPECT_TRUE(window->controls().iPlotX1->valueAxis(1)->visible());

    window->liveDisplay().annotationTick();  // no clock yet: nothing
    EXPECT_FALSE(window->liveDisplay().lastAnnotation());
    receive({std::string(kExample)});
    window->liveDisplay().annotationTick();
    ASSERT_TRUE(window->liveDisplay().lastAnnotation());
    // The handle names the store and an id within it. The text, place and colour are read from the
    // store by that id.
    const ChartAnnotations &notes = *window->liveDisplay().lastAnnotation().store;
    const int id = window->liveDisplay().lastAnnotation().id;
    EXPECT_EQ(notes.text(id), QStringLiteral("14：05\n123.4km"));
    // The label stands at the time of the first speed point and at the fixed height 111 on the
    // value axis.
    EXPECT_EQ(QPointF(notes.x(id), notes.y(id)),
              QPointF(PlotChart::pointTime(window->controls().iPlotX1->channel(0), 0), 111.0));
    EXPECT_EQ(notes.color(id), QColor(192, 192, 192));

    // The reset empties readings, curves and received text and puts the trip start back to 0, but
    // the user's choice of channels stays: the box unticked above is still unticked.
    window->liveDisplay().resetCurvesAndFields();
    for (int ch = 1; ch <= 4; ++ch) EXPECT_EQ(points(ch), 0);
    for (auto *edit : child("分组框_数据显示")->findChildren<QLineEdit *>())
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(window->liveDisplay().receiveText().isEmpty());
    EXPECT_EQ(child<QLabel>("标签_本次行驶平均油耗")->text(),
              QStringLiteral("平均油耗：  0 L/100km"));
    EXPECT_FALSE(child<QCheckBox>("选择框_转速")->isChecked());
    EXPECT_EQ(window->session().tripStart().distance, 0);
}

TEST_F(MainWindowViews, LayoutFollowsTheClientWidth)
{
    window->show();
    window->showInstrumentView();  // not fixed-size
    window->showNormal();
    // 790 and 791 straddle the change of layout. At 790 the tab control is 120 wide at x 660, and
    // at 791 it is 262 wide at x 526.
    for (int width : {640, 790, 791, 1280, 1920}) {
        // The difference between the window and its client area is measured anew for each width,
        // then added so that the client area itself gets the wanted width.
        const QSize extra = window->size() - window->clientSize();
        window->setFixedSize(QSize(width, 500) + extra);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->clientSize().width(), width);
        const bool wide = width > 790;
        EXPECT_EQ(child("选择夹1")->width(), wide ? 262 : 120);
        EXPECT_EQ(child("选择夹1")->x(), wide ? width - 265 : width - 130);
        EXPECT_EQ(!child("编辑框_连续接收")->isHidden(), wide);
        // The two group boxes must keep the same size at each of these widths.
        EXPECT_EQ(child("分组框_加油记录")->geometry().size(),
                  child("分组框_历史数据")->geometry().size());
        // The chart fills its page, inside the page's frame.
        EXPECT_GE(child("iPlotX1")->width(), width - 15);
        EXPECT_LT(child("iPlotX1")->geometry().right(), child("iPlotX1")->parentWidget()->width());
    }
}

TEST_F(MainWindowViews, SwitchingViews)
{
    window->show();
    window->showInstrumentView();
    EXPECT_FALSE(window->options().standardViewActive());
    // Connected after the first switch, so the single change expected below is the one made by the
    // click back to the standard view.
    QSignalSpy optionChanges(&window->options(), &UserOptions::changed);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->menuBar()->isVisible());
    EXPECT_FALSE(window->statusBar1()->isVisible());
    EXPECT_FALSE(window->menus().仪表界面->isEnabled());
    EXPECT_TRUE(window->menus().仪表界面->isChecked());
    EXPECT_TRUE(child("图片框")->isVisible());
    EXPECT_FALSE(child("选择夹1")->isVisible());
    EXPECT_TRUE(child("标签_提示")->isVisible());
    // The hint disappears by itself. 8000 ms is the longest wait, and the check goes on as soon as
    // the label is hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return child("标签_提示")->isHidden(); }, 8000));

    QTest::mouseClick(child<QWidget>("超级按钮_仪表切换"), Qt::LeftButton);
    EXPECT_TRUE(window->options().standardViewActive());
    EXPECT_EQ(optionChanges.count(), 1);
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_TRUE(window->statusBar1()->isVisible());
    EXPECT_FALSE(window->menus().标准界面->isEnabled());
    EXPECT_TRUE(window->menus().标准界面->isChecked());
    EXPECT_TRUE(window->menus().仪表界面->isEnabled());
    // isHidden() reads the label's own flag, so this shows that the timed hiding above was undone
    // by the switch.
    EXPECT_FALSE(child("标签_提示")->isHidden());
    EXPECT_FALSE(child("图片框")->isVisible());
    // Opens at 640 x 460 and may be resized and maximised from there.
    EXPECT_EQ(window->frameGeometry().size(), QSize(640, 460));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The opening size is also the smallest one, while the maximum is Qt's value for no limit, so
    // the window can grow but not shrink.
    EXPECT_EQ(window->minimumSize(), window->size());
}

// The standard view comes back from the instrument view as it was left:
// maximised, or at the size and place the user gave it.
TEST_F(MainWindowViews, StandardViewComesBackAsItWasLeft)
{
    window->show();
    window->showStandardView();
    const QRect normal = window->geometry();
    window->showMaximized();
    // A window system may apply the maximised state later than the call, so both the state and the
    // resulting geometry are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }, 2000));
    const QRect maximised = window->geometry();
    window->menus().仪表界面->trigger();
    window->menus().标准界面->trigger();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == maximised; }, 2000))
        << window->geometry().width() << "x" << window->geometry().height();

    window->showNormal();
    // Left and top move by 20 and 10, right and bottom by 120 and 60, so the window is both moved
    // and made 100 wider and 50 taller. Losing either the place or the size would be noticed.
    const QRect moved = normal.adjusted(20, 10, 120, 60);
    window->setGeometry(moved);
    window->menus().仪表界面->trigger();
    window->menus().标准界面->trigger();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), moved);
}

TEST_F(MainWindowViews, InstrumentPanelFillsTheScreenInItsProportions)
{
    window->show();
    window->showInstrumentView();
    window->showNormal();
    // For 800 x 600 the ratios are 1.25 and about 1.30. The smaller gives a panel of 800 x 575,
    // and half of the 25 spare pixels, rounded down, puts it at y 12. The dial's place is relative
    // to the panel: 248, 8, 344, 280 times 1.25 is 310, 10, 430, 350, without the 12.
    struct Case {
        QSize client;
        QRect panel;  // 640 x 460 scaled by the smaller ratio, centred
        QRect speedDial;
    };
    const Case cases[] = {
        {{800, 600}, {0, 12, 800, 575}, {310, 10, 430, 350}},
        {{1920, 1080}, {208, 0, 1503, 1080}, {582, 19, 808, 657}},
        {{640, 460}, {0, 0, 640, 460}, {248, 8, 344, 280}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.client.width());
        window->setFixedSize(c.client);
        QCoreApplication::processEvents();
        ASSERT_EQ(window->centralWidget()->size(), c.client);
        EXPECT_EQ(child("图片框")->geometry(), c.panel);
        EXPECT_EQ(child("iAngularGaugeX1")->geometry(), c.speedDial);
        // The buttons and their texts grow with the panel.
        const double scale = c.panel.width() / 640.0;
        // Widths are whole pixels, hence the tolerance of 1. Font sizes may be fractions, so they
        // are held to 0.01 of a point.
        EXPECT_NEAR(child("超级按钮_仪表启动")->width(), 40 * scale, 1);
        EXPECT_NEAR(child("超级按钮_仪表启动")->font().pointSizeF(),
                    QApplication::font().pointSizeF() * scale, 0.01);
    }
}

}  // namespace
