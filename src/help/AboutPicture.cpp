#include "help/AboutPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

#ifndef ORDAVIA_VERSION
#define ORDAVIA_VERSION "0.1"
#endif

// The picture: a small speedometer on the left, the program's name, a line
// of text, a live-curve trace and the version on the right, in the colours of
// the instrument view (black face, lime ticks, red pointer). Everything is
// computed from fixed numbers, so every call draws the same pixels.

namespace {

constexpr int kWidth = 214;
constexpr int kHeight = 125;
constexpr QPointF kDialCentre(47.5, 62.5);
constexpr double kDialRadius = 37.0;

// A point on the dial at fraction v (0..1) of its 240° arc, which runs
// clockwise from lower left (210°) to lower right (−30°).
QPointF onDial(double v, double radius)
{
    const double degrees = 210.0 - 240.0 * v;
    const double rad = degrees * std::numbers::pi / 180.0;
    return kDialCentre + QPointF(radius * std::cos(rad), -radius * std::sin(rad));
}

QFont pixelFont(const QStringList &families, int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void drawBackground(QPainter &p)
{
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(0x16, 0x2c, 0x42));
    sky.setColorAt(1.0, QColor(0x03, 0x06, 0x0a));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);

    // A faint chart grid behind the curve.
    p.setPen(QPen(QColor(70, 120, 150, 45), 1));
    for (int y = 74; y <= 106; y += 8) p.drawLine(QPointF(94, y + 0.5), QPointF(208, y + 0.5));
    for (int x = 94; x <= 208; x += 19) p.drawLine(QPointF(x + 0.5, 74), QPointF(x + 0.5, 106));
}

void drawDial(QPainter &p)
{
    // Bezel and face.
    QLinearGradient bezel(kDialCentre.x(), kDialCentre.y() - kDialRadius - 3, kDialCentre.x(),
                          kDialCentre.y() + kDialRadius + 3);
    bezel.setColorAt(0.0, QColor(0xd8, 0xdc, 0xe0));
    bezel.setColorAt(0.5, QColor(0x6a, 0x70, 0x78));
    bezel.setColorAt(1.0, QColor(0xb0, 0xb6, 0xbc));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawEllipse(kDialCentre, kDialRadius + 3, kDialRadius + 3);
    QRadialGradient face(kDialCentre, kDialRadius);
    face.setColorAt(0.0, QColor(0x26, 0x26, 0x2a));
    face.setColorAt(1.0, QColor(0x02, 0x02, 0x02));
    p.setBrush(face);
    p.drawEllipse(kDialCentre, kDialRadius, kDialRadius);

    // Red band at the top of the scale, under the ticks.
    const double bandRadius = kDialRadius - 3.5;
    const QRectF bandBox(kDialCentre.x() - bandRadius, kDialCentre.y() - bandRadius, 2 * bandRadius,
                         2 * bandRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe0, 0x20, 0x20), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(bandBox, int((210.0 - 240.0 * 1.0) * 16), int(240.0 * 0.2 * 16));

    // Minor ticks, then the lime major ticks over them.
    p.setPen(QPen(QColor(0xe8, 0xe8, 0xe8), 1, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= 30; ++i)
        if (i % 5 != 0)
            p.drawLine(onDial(i / 30.0, kDialRadius - 2), onDial(i / 30.0, kDialRadius - 5));
    p.setPen(QPen(QColor(0x32, 0xcd, 0x32), 2, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i <= 6; ++i)
        p.drawLine(onDial(i / 6.0, kDialRadius - 1), onDial(i / 6.0, kDialRadius - 8));

    // Unit under the hub.
    p.setPen(QColor(0xf0, 0xf0, 0xf0));
    p.setFont(pixelFont({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")}, 8));
    p.drawText(QRectF(kDialCentre.x() - 20, kDialCentre.y() + 14, 40, 10), Qt::AlignCenter,
               QStringLiteral("km/h"));

    // Pointer with a short tail, and the hub.
    const double value = 0.64;
    QPainterPath needle;
    const QPointF tip = onDial(value, kDialRadius - 6);
    const QPointF tail = onDial(value, -7);
    const QPointF across = onDial(value + 0.375, 2.2) - kDialCentre;
    needle.moveTo(tip);
    needle.lineTo(tail + across);
    needle.lineTo(tail - across);
    needle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x22, 0x22));
    p.drawPath(needle);
    QRadialGradient hub(kDialCentre - QPointF(1.5, 1.5), 5);
    hub.setColorAt(0.0, QColor(0x90, 0x90, 0x96));
    hub.setColorAt(1.0, QColor(0x20, 0x20, 0x24));
    p.setBrush(hub);
    p.drawEllipse(kDialCentre, 4.5, 4.5);
}

// A speed-like trace: pulling away, cruising, slowing down; and a second,
// livelier one for the engine speed.
double speedTrace(double t)
{
    return 0.55 - 0.35 * std::exp(-8.0 * t) + 0.12 * std::sin(7.0 * t) + 0.05 * std::sin(23.0 * t);
}

double engineTrace(double t)
{
    return 0.45 + 0.18 * std::sin(11.0 * t + 0.6) + 0.06 * std::sin(31.0 * t);
}

void drawCurves(QPainter &p)
{
    const double left = 94, right = 208, top = 74, bottom = 106;
    auto toPoint = [&](double t, double y) {
        return QPointF(left + t * (right - left), bottom - y * (bottom - top));
    };
    QPainterPath speed, engine;
    for (int i = 0; i <= 114; ++i) {
        const double t = i / 114.0;
        const QPointF s = toPoint(t, speedTrace(t)), e = toPoint(t, engineTrace(t));
        if (i == 0) {
            speed.moveTo(s);
            engine.moveTo(e);
        } else {
            speed.lineTo(s);
            engine.lineTo(e);
        }
    }

    QPainterPath fill = speed;
    fill.lineTo(right, bottom);
    fill.lineTo(left, bottom);
    fill.closeSubpath();
    QLinearGradient glow(0, top, 0, bottom);
    glow.setColorAt(0.0, QColor(0xff, 0xd4, 0x00, 90));
    glow.setColorAt(1.0, QColor(0xff, 0xd4, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPath(fill);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xff, 0x3c, 0xff, 200), 1.0));
    p.drawPath(engine);
    p.setPen(QPen(QColor(0xff, 0xd4, 0x00), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(speed);
}

void drawTexts(QPainter &p)
{
    const QStringList latin{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};
    const QStringList chinese{QStringLiteral("Noto Sans CJK SC"),
                              QStringLiteral("Droid Sans Fallback")};

    p.setFont(pixelFont(latin, 25, true));
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(QPointF(95.5, 41.5), QStringLiteral("Ordavia"));
    p.setPen(Qt::white);
    p.drawText(QPointF(94, 40), QStringLiteral("Ordavia"));

    QLinearGradient rule(94, 0, 208, 0);
    rule.setColorAt(0.0, QColor(0x32, 0xcd, 0x32));
    rule.setColorAt(1.0, QColor(0x32, 0xcd, 0x32, 0));
    p.fillRect(QRectF(95, 46, 113, 1.5), rule);

    p.setFont(pixelFont(chinese, 10));
    p.setPen(QColor(0xd6, 0xe0, 0xe6));
    p.drawText(QPointF(95, 63), QStringLiteral("行车电脑数据采集与分析"));

    p.setFont(pixelFont(chinese, 9));
    p.setPen(QColor(0x90, 0xa4, 0xae));
    p.drawText(QRectF(94, 109, 114, 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("版本 ") + QStringLiteral(ORDAVIA_VERSION));
}

}  // namespace

QImage aboutPicture()
{
    QImage canvas(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        drawBackground(p);
        drawDial(p);
        drawCurves(p);
        drawTexts(p);
    }
    return canvas.convertToFormat(QImage::Format_RGB888);
}
