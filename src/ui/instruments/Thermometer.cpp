#include "ui/instruments/Thermometer.h"

#include "ui/instruments/InstrumentScale.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Column positions per scale: about 0.07 px at the design size.
constexpr int kSteps = 1000;

// Drawn in design units (67 x 120) and scaled to the widget.
constexpr double kDesignWidth = 67.0;
constexpr double kDesignHeight = 120.0;
constexpr double kTubeX = 21.0;     // tube axis
constexpr double kTubeOuter = 6.5;  // half width of the glass
constexpr double kTubeInner = 3.2;  // half width of the bore
constexpr double kTubeTop = 7.0;
constexpr double kScaleTop = 14.0;     // maximum
constexpr double kScaleBottom = 90.0;  // minimum
constexpr double kBulbY = 104.0;
constexpr double kBulbOuter = 11.5;
constexpr double kBulbInner = 8.5;
constexpr double kTickX = 31.0;
constexpr double kLabelStep = 40.0;  // degrees between numbers
constexpr double kMajorStep = 20.0;
constexpr double kMinorStep = 10.0;

const QColor kFluid(230, 0, 0);

struct Band {
    double from, to;
    QColor color;
};
// Cold engine, normal, overheating.
const Band kBands[] = {
    {0, 50, QColor(40, 120, 255)}, {80, 100, QColor(50, 220, 0)}, {100, 120, QColor(255, 30, 20)}};

}  // namespace

Thermometer::Thermometer(QSize designSize, QWidget *parent, double minimum, double maximum)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum)
{
    setFixedSize(designSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    m_shownStep = stepFor(m_value);
}

int Thermometer::stepFor(double value) const
{
    return instruments::shownStep(instruments::scaleFraction(value, m_minimum, m_maximum), kSteps);
}

void Thermometer::setValue(double value)
{
    m_value = value;
    const int step = stepFor(value);
    if (step == m_shownStep) return;
    m_shownStep = step;
    ++m_repaintRequests;
    update();
}

double Thermometer::shownFraction() const
{
    return static_cast<double>(m_shownStep) / kSteps;
}

void Thermometer::paintEvent(QPaintEvent *)
{
    // Everything but the fluid is drawn once per size, on the widget's own
    // black, and copied from then on; the fluid goes over it. The marks, the
    // ticks and the numbers stand clear of the glass, so drawing them before
    // the fluid rather than after it changes no pixel.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_scale.size() != pixels || m_scale.devicePixelRatio() != ratio) {
        m_scale = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_scale.setDevicePixelRatio(ratio);
        m_scale.fill(palette().color(QPalette::Window));
        QPainter s(&m_scale);
        paintScale(s);
    }
    QPainter p(this);
    p.drawImage(0, 0, m_scale);
    paintFluid(p);
}

void Thermometer::setUpPainter(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(width() / kDesignWidth, height() / kDesignHeight);
}

void Thermometer::paintScale(QPainter &p) const
{
    setUpPainter(p);
    const double range = m_maximum - m_minimum;
    auto yFor = [&](double v) {
        const double f = instruments::scaleFraction(v, m_minimum, m_maximum);
        return kScaleBottom - f * (kScaleBottom - kScaleTop);
    };

    // Glass: tube and bulb as one outline.
    QPainterPath glass;
    glass.addRoundedRect(QRectF(kTubeX - kTubeOuter, kTubeTop, 2 * kTubeOuter, kBulbY - kTubeTop),
                         kTubeOuter, kTubeOuter);
    glass.addEllipse(QPointF(kTubeX, kBulbY), kBulbOuter, kBulbOuter);
    glass = glass.simplified();
    QLinearGradient glassShade(kTubeX - kBulbOuter, 0, kTubeX + kBulbOuter, 0);
    glassShade.setColorAt(0.0, QColor(28, 28, 30));
    glassShade.setColorAt(0.35, QColor(62, 62, 66));
    glassShade.setColorAt(1.0, QColor(18, 18, 20));
    p.setPen(QPen(QColor(150, 150, 156), 0.9));
    p.setBrush(glassShade);
    p.drawPath(glass);

    // The bore above the column stays dark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 8, 8));
    p.drawRoundedRect(
        QRectF(kTubeX - kTubeInner, kTubeTop + 3, 2 * kTubeInner, kBulbY - kTubeTop - 3),
        kTubeInner, kTubeInner);

    // Coloured marks along the scale.
    for (const Band &band : kBands) {
        if (band.to <= m_minimum || band.from >= m_maximum) continue;
        p.fillRect(QRectF(kTickX - 2.8, yFor(band.to), 2.2, yFor(band.from) - yFor(band.to)),
                   band.color);
    }

    // Ticks and numbers.
    auto onStep = [&](double v, double step) {
        return std::abs(std::remainder(v - m_minimum, step)) < 1e-6;
    };
    const QFont font = instruments::labelFont(11);
    const QFontMetricsF fm(font);
    p.setFont(font);
    if (range > 0) {
        for (double v = m_minimum; v <= m_maximum + 1e-9; v += kMinorStep) {
            const bool major = onStep(v, kMajorStep);
            const double y = yFor(v);
            p.setPen(QPen(major ? Qt::white : QColor(190, 190, 190), major ? 1.3 : 0.8));
            p.drawLine(QPointF(kTickX, y), QPointF(kTickX + (major ? 6.0 : 3.5), y));
            if (onStep(v, kLabelStep)) {
                p.setPen(Qt::white);
                p.drawText(QRectF(kTickX + 8, y - fm.height() / 2, 28, fm.height()),
                           Qt::AlignLeft | Qt::AlignVCenter, QString::number(v, 'f', 0));
            }
        }
    }
    p.setFont(instruments::labelFont(10.5));
    p.setPen(Qt::white);
    p.drawText(QRectF(kTickX + 4, kBulbY - 6, 30, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("°C"));
}

void Thermometer::paintFluid(QPainter &p) const
{
    setUpPainter(p);
    // Fluid: the bulb is always full, the column rises to the value.
    QLinearGradient fluidShade(kTubeX - kBulbInner, 0, kTubeX + kBulbInner, 0);
    fluidShade.setColorAt(0.0, kFluid.darker(160));
    fluidShade.setColorAt(0.4, kFluid.lighter(130));
    fluidShade.setColorAt(1.0, kFluid.darker(170));
    const double level = kScaleBottom - shownFraction() * (kScaleBottom - kScaleTop);
    QPainterPath fluid;
    fluid.addRect(QRectF(kTubeX - kTubeInner, level, 2 * kTubeInner, kBulbY - level));
    fluid.addEllipse(QPointF(kTubeX, kBulbY), kBulbInner, kBulbInner);
    p.setPen(Qt::NoPen);
    p.setBrush(fluidShade);
    p.drawPath(fluid.simplified());
    QRadialGradient bulbShine(QPointF(kTubeX - 3, kBulbY - 3), 5);
    bulbShine.setColorAt(0.0, QColor(255, 255, 255, 120));
    bulbShine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(bulbShine);
    p.drawEllipse(QPointF(kTubeX - 3, kBulbY - 3), 5, 5);
}
