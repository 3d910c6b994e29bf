#include "ui/instruments/InstrumentPanelDesign.h"

#include "ui/instruments/DialGauge.h"
#include "ui/instruments/Odometer.h"
#include "ui/instruments/SevenSegmentDisplay.h"
#include "ui/instruments/Thermometer.h"

#include <QWidget>

namespace {

const QColor kLime(0, 255, 0);
const QColor kGood(60, 220, 0);
const QColor kCaution(255, 200, 0);
const QColor kWarning(255, 30, 20);

// The hint strip covers panel rows 1..40 and the buttons start at row 436.
constexpr double kHintStripBottom = 41.0;
constexpr double kButtonsTop = 436.0;

template <typename T>
T *place(T *widget, const char *name, QRect rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(rect.topLeft());
    return widget;
}

DialStyle speedStyle(int top)
{
    DialStyle s;
    s.minimum = 0;
    s.maximum = 220;
    s.startAngle = 210;
    s.spanAngle = 240;
    s.majorTicks = 12;
    s.minorTicks = 1;
    s.bands = {{200, QColor(70, 70, 76)}, {220, kWarning}};
    s.endLabelShift = 6;
    s.caption = QStringLiteral("Km/h");
    s.majorTickColor = kLime;
    s.margins.setTop(kHintStripBottom - top + 1);
    return s;
}

DialStyle engineSpeedStyle()
{
    DialStyle s;
    s.minimum = 0;
    s.maximum = 7;
    s.startAngle = 209;
    s.spanAngle = 142;
    s.majorTicks = 8;
    s.minorTicks = 4;
    s.bands = {{5.5, QColor(70, 70, 76)}, {6, kCaution}, {7, kWarning}};
    s.endLabelShift = 6;
    s.caption = QStringLiteral("x1000 r/min ");
    s.majorTickColor = kLime;
    return s;
}

// The four small dials share one look; the arc sits low in the wide widget.
DialStyle smallStyle(double minimum, double maximum, std::vector<DialBand> bands,
                     const QString &caption, int top, int height)
{
    DialStyle s;
    s.minimum = minimum;
    s.maximum = maximum;
    s.startAngle = 165;
    s.spanAngle = 150;
    s.majorTicks = 10;
    s.minorTicks = 1;
    s.labelEvery = 9;  // the two ends: inner numbers would crowd a dial this small
    s.labelPixelSize = 12;
    s.endLabelShift = 14;
    s.bands = std::move(bands);
    s.caption = caption;
    s.captionOffset = 0.2;
    s.margins.setBottom(top + height - kButtonsTop + 1);
    return s;
}

}  // namespace

PanelInstruments createPanelInstruments(QWidget *panel)
{
    PanelInstruments made;

    const QRect odometer(258, 293, 104, 40);
    made.odometer = place(new Odometer(odometer.size(), panel), "iOdometerX1", odometer);

    const QRect thermometer(560, 336, 67, 120);
    made.thermometer =
        place(new Thermometer(thermometer.size(), panel), "iThermometerX1", thermometer);

    const QRect speed(248, 8, 344, 280);
    made.dials[0] = place(new DialGauge(speedStyle(speed.top()), speed.size(), panel),
                          "iAngularGaugeX1", speed);

    const QRect engine(20, 66, 260, 240);
    made.dials[1] =
        place(new DialGauge(engineSpeedStyle(), engine.size(), panel), "iAngularGaugeX2", engine);

    // Instantaneous consumption runs high to low: the pointer rests on the
    // right (good) end and swings left towards "∞" as consumption rises.
    const QRect instant(5, 344, 134, 104);
    DialStyle instantStyle =
        smallStyle(0, 35, {{6, kGood}, {12, kCaution}, {35, kWarning}}, QStringLiteral("瞬间油耗"),
                   instant.top(), instant.height());
    instantStyle.reversed = true;
    instantStyle.startLabel = QStringLiteral("∞");
    made.dials[2] =
        place(new DialGauge(instantStyle, instant.size(), panel), "iAngularGaugeX3", instant);

    const QRect average(144, 344, 134, 104);
    made.dials[3] =
        place(new DialGauge(smallStyle(3, 13, {{8, kGood}, {12, kCaution}, {20, kWarning}},
                                       QStringLiteral("平均油耗"), average.top(), average.height()),
                            average.size(), panel),
              "iAngularGaugeX4", average);

    const QRect pulse(283, 344, 134, 104);
    DialStyle pulseStyle = smallStyle(0, 10, {{6, kGood}, {8, kCaution}, {10, kWarning}},
                                      QStringLiteral("喷油脉宽"), pulse.top(), pulse.height());
    pulseStyle.majorTicks = 11;  // whole milliseconds
    pulseStyle.labelEvery = 5;
    made.dials[4] = place(new DialGauge(pulseStyle, pulse.size(), panel), "iAngularGaugeX5", pulse);

    const QRect advance(423, 344, 134, 104);
    made.dials[5] = place(
        new DialGauge(smallStyle(0, 40, {{7, kGood}, {20, kCaution}, {40, kWarning}},
                                 QStringLiteral("点火提前角"), advance.top(), advance.height()),
                      advance.size(), panel),
        "iAngularGaugeX6", advance);

    const QRect speedDigits(401, 293, 88, 40);
    made.speedDigits = place(new SevenSegmentDisplay(speedDigits.size(), panel),
                             "iSevenSegmentAnalogX1", speedDigits);
    const QRect engineDigits(131, 293, 88, 40);
    made.engineSpeedDigits = place(new SevenSegmentDisplay(engineDigits.size(), panel),
                                   "iSevenSegmentAnalogX2", engineDigits);

    made.displays = {made.odometer,    made.thermometer,      made.dials[0], made.dials[1],
                     made.dials[2],    made.dials[3],         made.dials[4], made.dials[5],
                     made.speedDigits, made.engineSpeedDigits};
    return made;
}
