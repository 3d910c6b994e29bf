#include "ui/AdaptiveLayout.h"
#include "ui/instruments/DialGauge.h"
#include "ui/instruments/InstrumentPanelDesign.h"
#include "ui/instruments/Odometer.h"
#include "ui/instruments/SevenSegmentDisplay.h"
#include "ui/instruments/Thermometer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

DialStyle speedometer()
{
    DialStyle s;
    s.minimum = 0;
    s.maximum = 220;
    s.startAngle = 210;
    s.spanAngle = 240;
    return s;
}

DialStyle reversedConsumption()
{
    DialStyle s;
    s.minimum = 0;
    s.maximum = 35;
    s.startAngle = 165;
    s.spanAngle = 150;
    s.reversed = true;
    return s;
}

TEST(DialGauge, MapsValuesToPointerAnglesAndPinsAtTheEnds)
{
    struct Case {
        const char *what;
        DialStyle style;
        double value;
        double angle;
    };
    const Case cases[] = {
        {"minimum at the arc start (lower-left)", speedometer(), 0, 210},
        {"middle straight up", speedometer(), 110, 90},
        {"maximum at the arc end (lower-right)", speedometer(), 220, -30},
        {"quarter", speedometer(), 55, 150},
        {"below the scale pins at the start", speedometer(), -40, 210},
        {"above the scale pins at the end", speedometer(), 300, -30},
        {"infinity pins at the end", speedometer(), kInf, -30},
        {"NaN rests at the minimum", speedometer(), kNaN, 210},
        {"reversed: minimum at the arc end", reversedConsumption(), 0, 15},
        {"reversed: maximum at the arc start", reversedConsumption(), 35, 165},
        {"reversed: middle straight up", reversedConsumption(), 17.5, 90},
        {"reversed: 7 sits a fifth from the end", reversedConsumption(), 7, 45},
        {"reversed: above the scale pins at the start", reversedConsumption(), 99, 165},
        {"reversed: negative pins at the end", reversedConsumption(), -3, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DialGauge::angleFor(c.style, c.value), c.angle, 1e-9);
        DialGauge gauge(c.style);
        gauge.setValue(c.value);
        EXPECT_NEAR(gauge.pointerAngle(), c.angle, 0.1);
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(gauge.value()));
        } else {
            EXPECT_EQ(gauge.value(), c.value);  // kept as given, even when pinned
        }
    }
}

// A moved pointer repaints only around its old and new place: what the
// window shows afterwards is what a dial drawn afresh at the new value shows,
// with no trace of the old needle.
TEST(Instruments, AMovedPointerLeavesNoTrace)
{
    const struct {
        double from, to;
    } moves[] = {{0, 220}, {30, 190}, {110, 112}, {200, 10}};
    for (const auto &m : moves) {
        auto drawn = [](double value, double before) {
            QWidget window;
            window.setStyleSheet(QStringLiteral("background: black"));
            DialGauge dial(speedometer(), QSize(200, 200), &window);
            window.resize(200, 200);
            dial.setValue(before);
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
            QTest::qWait(20);
            dial.setValue(value);
            QTest::qWait(20);
            return window.screen()->grabWindow(window.winId()).toImage();
        };
        EXPECT_EQ(drawn(m.to, m.from), drawn(m.to, m.to)) << m.from << " -> " << m.to;
    }
}

// Each instrument asks for a repaint only when what it shows changes.
TEST(Instruments, RepaintOnlyWhenTheShownValueChanges)
{
    DialGauge dial(speedometer());
    dial.setValue(80);
    EXPECT_EQ(dial.repaintRequests(), 1);
    dial.setValue(80);
    dial.setValue(80.001);  // far below a pixel
    EXPECT_EQ(dial.repaintRequests(), 1);
    dial.setValue(250);
    dial.setValue(400);  // pinned at the same end
    EXPECT_EQ(dial.repaintRequests(), 2);
    EXPECT_EQ(dial.value(), 400);
    dial.setValue(81);
    EXPECT_EQ(dial.repaintRequests(), 3);

    Thermometer thermometer;
    thermometer.setValue(88);
    thermometer.setValue(88);
    thermometer.setValue(130);
    thermometer.setValue(150);
    EXPECT_EQ(thermometer.repaintRequests(), 2);
    EXPECT_DOUBLE_EQ(thermometer.shownFraction(), 1.0);

    Odometer odometer;
    odometer.setValue(123.4);
    odometer.setValue(123.45);  // same tenth
    odometer.setValue(123.4);
    EXPECT_EQ(odometer.repaintRequests(), 1);
    odometer.setValue(123.5);
    EXPECT_EQ(odometer.repaintRequests(), 2);

    SevenSegmentDisplay digits;
    digits.setValue(0.4);  // still shows 0
    EXPECT_EQ(digits.repaintRequests(), 0);
    digits.setValue(3000);
    digits.setValue(2999.6);
    digits.setValue(-3000);
    EXPECT_EQ(digits.repaintRequests(), 1);
    EXPECT_EQ(digits.intValue(), 3000);
    EXPECT_EQ(digits.value(), -3000);
}

// The counters above must follow real paints: a shown instrument paints
// again after a changed value and stays quiet after an unchanged one.
TEST(Instruments, UnchangedValueCausesNoPaint)
{
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    auto settle = [] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 50) QCoreApplication::processEvents();
    };
    DialGauge dial(speedometer());
    SevenSegmentDisplay digits;
    for (QWidget *widget : {static_cast<QWidget *>(&dial), static_cast<QWidget *>(&digits)}) {
        SCOPED_TRACE(widget->metaObject()->className());
        auto *display = dynamic_cast<ValueDisplay *>(widget);
        PaintCounter counter;
        widget->installEventFilter(&counter);
        widget->show();
        settle();
        const int first = counter.paints;
        ASSERT_GT(first, 0);
        display->setValue(0);
        settle();
        EXPECT_EQ(counter.paints, first);
        display->setValue(100);
        settle();
        EXPECT_GT(counter.paints, first);
        widget->removeEventFilter(&counter);
    }
}

TEST(SevenSegmentDisplay, RoundsHalvesAwayFromZeroAndDropsTheSign)
{
    struct Case {
        double value;
        int shown;
    };
    const Case cases[] = {{0, 0},         {0.49, 0},     {0.5, 1},      {2.5, 3},
                          {-2.5, 3},      {-0.4, 0},     {80.2, 80},    {2999.5, 3000},
                          {9999.4, 9999}, {12345, 9999}, {-1e12, 9999}, {kInf, 9999}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SevenSegmentDisplay::shownNumber(c.value), c.shown);
        SevenSegmentDisplay digits;
        digits.setValue(c.value);
        EXPECT_EQ(digits.intValue(), c.shown);
        EXPECT_EQ(digits.value(), c.value);
    }
    EXPECT_EQ(SevenSegmentDisplay::shownNumber(kNaN), std::nullopt);
    SevenSegmentDisplay digits;
    EXPECT_EQ(digits.digitCount(), 4);
    EXPECT_EQ(digits.segmentStyle(), QLCDNumber::Flat);
    EXPECT_EQ(digits.mode(), QLCDNumber::Dec);
    digits.setValue(kNaN);  // dashes, no crash
    EXPECT_EQ(digits.repaintRequests(), 1);
}

TEST(Odometer, ShowsWholeKilometresAndCompletedTenths)
{
    struct Case {
        double km;
        const char *digits;
    };
    const Case cases[] = {
        {0, "000000"},    {123.4, "001234"},   {123.46, "001234"},   {0.1, "000001"},
        {0.7, "000007"},  {99999.9, "999999"}, {100000.0, "000000"}, {123456.7, "234567"},
        {-5, "000000"},   {kNaN, "000000"},    {kInf, "000000"},     {-kInf, "000000"},
        {1e300, nullptr},  // absurd: any six digits, no crash
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.km);
        const QString digits = Odometer::digitsFor(c.km);
        EXPECT_EQ(digits.size(), 6);
        if (c.digits) {
            EXPECT_EQ(digits, QString::fromLatin1(c.digits));
        }
        for (QChar d : digits) EXPECT_TRUE(d.isDigit());
    }
    Odometer odometer;
    odometer.setValue(123.4);
    EXPECT_EQ(odometer.shownDigits(), QStringLiteral("001234"));
    EXPECT_EQ(odometer.value(), 123.4);
}

TEST(InstrumentPanelDesign, CreatesTheTenInstrumentsInSlotOrder)
{
    QWidget panel;
    panel.setFixedSize(kInstrumentPanelSize);
    const PanelInstruments made = createPanelInstruments(&panel);

    struct Expected {
        const char *name;
        QRect rect;
    };
    const Expected expected[InstrumentSlot::Count] = {
        {"iOdometerX1", {258, 293, 104, 40}},
        {"iThermometerX1", {560, 336, 67, 120}},
        {"iAngularGaugeX1", {248, 8, 344, 280}},
        {"iAngularGaugeX2", {20, 66, 260, 240}},
        {"iAngularGaugeX3", {5, 344, 134, 104}},
        {"iAngularGaugeX4", {144, 344, 134, 104}},
        {"iAngularGaugeX5", {283, 344, 134, 104}},
        {"iAngularGaugeX6", {423, 344, 134, 104}},
        {"iSevenSegmentAnalogX1", {401, 293, 88, 40}},
        {"iSevenSegmentAnalogX2", {131, 293, 88, 40}},
    };
    for (int i = 0; i < InstrumentSlot::Count; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto *widget = dynamic_cast<QWidget *>(made.displays[i]);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), &panel);
        EXPECT_EQ(widget->objectName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(widget->geometry(), expected[i].rect);
        EXPECT_EQ(widget->minimumSize(), widget->maximumSize());  // fixed design size
        EXPECT_EQ(panel.findChild<QWidget *>(QString::fromLatin1(expected[i].name)), widget);
    }
    EXPECT_EQ(made.displays[InstrumentSlot::Distance], made.odometer);
    EXPECT_EQ(made.displays[InstrumentSlot::CoolantTemperature], made.thermometer);
    for (int d = 0; d < 6; ++d) EXPECT_EQ(made.displays[InstrumentSlot::Speed + d], made.dials[d]);
    EXPECT_EQ(made.displays[InstrumentSlot::SpeedDigits], made.speedDigits);
    EXPECT_EQ(made.displays[InstrumentSlot::EngineSpeedDigits], made.engineSpeedDigits);
}

TEST(InstrumentPanelDesign, DialScalesAndLabels)
{
    QWidget panel;
    const PanelInstruments made = createPanelInstruments(&panel);
    struct Scale {
        double minimum, maximum, start, span;
        bool reversed;
        const char *caption;
    };
    const Scale scales[6] = {
        {0, 220, 210, 240, false, "Km/h"},    {0, 7, 209, 142, false, "x1000 r/min "},
        {0, 35, 165, 150, true, "瞬间油耗"},  {3, 13, 165, 150, false, "平均油耗"},
        {0, 10, 165, 150, false, "喷油脉宽"}, {0, 40, 165, 150, false, "点火提前角"},
    };
    for (int d = 0; d < 6; ++d) {
        SCOPED_TRACE(d + 1);
        const DialStyle &s = made.dials[d]->style();
        EXPECT_EQ(s.minimum, scales[d].minimum);
        EXPECT_EQ(s.maximum, scales[d].maximum);
        EXPECT_EQ(s.startAngle, scales[d].start);
        EXPECT_EQ(s.spanAngle, scales[d].span);
        EXPECT_EQ(s.reversed, scales[d].reversed);
        EXPECT_EQ(s.caption, QString::fromUtf8(scales[d].caption));
        EXPECT_EQ(s.backgroundColor, QColor(Qt::black));
        EXPECT_EQ(s.labelColor, QColor(Qt::white));
    }
    EXPECT_EQ(made.dials[0]->style().majorTicks, 12);
    EXPECT_EQ(made.dials[1]->style().majorTicks, 8);
    EXPECT_EQ(made.dials[2]->style().startLabel, QStringLiteral("∞"));
    const double bandEnds[4][3] = {{6, 12, 35}, {8, 12, 20}, {6, 8, 10}, {7, 20, 40}};
    for (int d = 2; d < 6; ++d) {
        const DialStyle &s = made.dials[d]->style();
        ASSERT_EQ(s.bands.size(), 3u);
        for (int b = 0; b < 3; ++b) EXPECT_EQ(s.bands[b].end, bandEnds[d - 2][b]);
    }
    // Ignition advance can be negative: the pointer rests on 0.
    made.displays[InstrumentSlot::IgnitionAdvance]->setValue(-8);
    EXPECT_NEAR(made.dials[5]->pointerAngle(), 165, 1e-9);
}

// Instruments only paint inside the space left to them: nothing in the hint
// strip along the top or on the buttons at the bottom left, at the design
// size and with the panel filling a large screen.
TEST(InstrumentPanelDesign, KeepsTheHintStripAndButtonsClear)
{
    for (const double scale : {1.0, 1.7, 2.35}) {
        SCOPED_TRACE(scale);
        QWidget panel;
        panel.setAutoFillBackground(true);
        QPalette pal = panel.palette();
        pal.setColor(QPalette::Window, Qt::black);
        panel.setPalette(pal);
        const PanelInstruments made = createPanelInstruments(&panel);
        scaleInstrumentPanel(&panel, kInstrumentPanelSize * scale);
        for (double v : {0.0, 1e6, -1e6})
            for (ValueDisplay *display : made.displays) display->setValue(v);
        const QImage image = panel.grab().toImage();
        for (QRect design : {QRect(9, 1, 630, 40), QRect(4, 436, 134, 24)}) {
            const QRect kept(
                QPoint(int(std::ceil(design.left() * scale)), int(std::ceil(design.top() * scale))),
                QPoint(int(design.right() * scale), int(design.bottom() * scale)));
            int lit = 0;
            for (int y = kept.top(); y <= kept.bottom(); ++y)
                for (int x = kept.left(); x <= kept.right(); ++x)
                    if ((image.pixel(x, y) & 0xffffff) != 0) ++lit;
            EXPECT_EQ(lit, 0) << design.x() << "," << design.y();
        }
    }
}

}  // namespace
