#include "ui/instruments/DialGauge.h"

#include "ui/instruments/InstrumentScale.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Pointer positions per scale: 0.06 degrees on a 240 degree arc.
constexpr int kSteps = 4000;

// Radii as fractions of the scale radius (the outer end of the ticks).
constexpr double kBezelRadius = 1.075;
constexpr double kBezelWidth = 0.035;
constexpr double kBezelOuter = kBezelRadius + kBezelWidth / 2;
constexpr double kBezelOverhang = 3.0;  // degrees past both ends of the scale
constexpr double kBandWidth = 0.06;
constexpr double kMajorInner = 0.86;
constexpr double kMinorInner = 0.93;
constexpr double kHubRadius = 0.085;
constexpr double kPointerTip = 0.95;
constexpr double kPointerTail = 0.15;

QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

QRectF circle(QPointF centre, double radius)
{
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// Unit-radius extent (y pointing down) of an arc from `from` clockwise by `span`.
QRectF arcExtent(double from, double span, double radius)
{
    double left = 0, right = 0, top = 0, bottom = 0;  // the centre is part of it
    auto include = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        left = std::min(left, radius * std::cos(a));
        right = std::max(right, radius * std::cos(a));
        top = std::min(top, -radius * std::sin(a));
        bottom = std::max(bottom, -radius * std::sin(a));
    };
    include(from);
    include(from - span);
    // Every compass point the arc passes through.
    for (double a = std::floor(from / 90.0) * 90.0; a > from - span; a -= 90.0)
        if (a <= from) include(a);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QString tickText(double value, int decimals)
{
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0.0;  // no "-0"
    return QString::number(value, 'f', decimals);
}

}  // namespace

DialGauge::DialGauge(DialStyle style, QSize designSize, QWidget *parent)
    : QWidget(parent), m_style(std::move(style))
{
    setFixedSize(designSize);
    m_designWidth = designSize.width();
    // No background fill: only the dial's face is painted, so a neighbour
    // whose rectangle overlaps this one shows around it.
    m_value = m_style.minimum;
    m_shownStep = stepFor(m_value);
}

void DialGauge::setValue(double value)
{
    m_value = value;
    const int step = stepFor(value);
    if (step == m_shownStep) return;
    const int before = m_shownStep;
    m_shownStep = step;
    ++m_repaintRequests;
    // Once drawn, only the pointer's old and new place are painted again.
    if (m_needle.isNull())
        update();
    else
        update(pointerRect(before).united(pointerRect(step)));
}

QTransform DialGauge::needlePlacement(int step) const
{
    QTransform t;
    t.translate(m_scaleLayout.centre.x(), m_scaleLayout.centre.y());
    t.rotate(-angleForStep(step));  // math angles turn counter-clockwise, Qt's clockwise
    const qreal ratio = m_needle.devicePixelRatio();
    t.scale(1 / ratio, 1 / ratio);
    t.translate(-m_needlePivot.x(), -m_needlePivot.y());
    return t;
}

QRect DialGauge::pointerRect(int step) const
{
    const QRectF needle = needlePlacement(step).mapRect(QRectF(m_needle.rect()));
    return needle.united(hubRect()).toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

QRectF DialGauge::hubRect() const
{
    const QSizeF side = m_hub.deviceIndependentSize();
    return QRectF(m_scaleLayout.centre - QPointF(side.width(), side.height()) / 2, side);
}

int DialGauge::stepFor(double value) const
{
    return instruments::shownStep(
        instruments::scaleFraction(value, m_style.minimum, m_style.maximum), kSteps);
}

double DialGauge::angleForFraction(double fraction) const
{
    const double alongArc = m_style.reversed ? 1.0 - fraction : fraction;
    return m_style.startAngle - m_style.spanAngle * alongArc;
}

double DialGauge::angleFor(const DialStyle &style, double value)
{
    const double fraction = instruments::scaleFraction(value, style.minimum, style.maximum);
    return style.startAngle - style.spanAngle * (style.reversed ? 1.0 - fraction : fraction);
}

double DialGauge::pointerAngle() const
{
    return angleForStep(m_shownStep);
}

double DialGauge::angleForStep(int step) const
{
    return angleForFraction(static_cast<double>(step) / kSteps);
}

QRectF DialGauge::captionInk(double radius, double pixels) const
{
    const QString text = m_style.caption.trimmed();
    if (text.isEmpty()) return {};
    const QRectF ink = QFontMetricsF(instruments::captionFont(pixels)).tightBoundingRect(text);
    return QRectF(-ink.width() / 2, m_style.captionOffset * radius, ink.width(), ink.height());
}

DialGauge::Layout DialGauge::layout() const
{
    // The margins are design pixels (they keep a dial clear of its
    // neighbours): they grow with the dial as the panel is scaled up.
    const double zoom = m_designWidth > 0 ? width() / double(m_designWidth) : 1.0;
    const QMarginsF margins(m_style.margins.left() * zoom, m_style.margins.top() * zoom,
                            m_style.margins.right() * zoom, m_style.margins.bottom() * zoom);
    const QRectF area = QRectF(rect()).marginsRemoved(margins);
    const QRectF arc = arcExtent(m_style.startAngle + kBezelOverhang,
                                 m_style.spanAngle + 2 * kBezelOverhang, kBezelOuter);
    const QRectF unit = arc.united(circle({0, 0}, kHubRadius + 0.02));

    Layout l;
    l.radius = std::min(area.width() / unit.width(), area.height() / unit.height());
    // A dial scaled up from its design size (the panel filling a large
    // screen) scales its texts too.
    QRectF content;
    // The caption's size follows the radius and the radius makes room for the
    // caption, so settle them together.
    for (int round = 0; round < 6; ++round) {
        l.labelPixels = m_style.labelPixelSize > 0
                            ? m_style.labelPixelSize * zoom
                            : std::clamp(l.radius * 0.125, 8.0 * zoom, 19.0 * zoom);
        l.captionPixels = std::clamp(l.radius * 0.15, 12.0 * zoom, 20.0 * zoom);
        l.captionInk = captionInk(l.radius, l.captionPixels);
        content = QRectF(unit.topLeft() * l.radius, unit.bottomRight() * l.radius);
        if (!l.captionInk.isEmpty()) content = content.united(l.captionInk);
        l.radius *= std::min(area.width() / content.width(), area.height() / content.height());
    }
    l.captionInk = captionInk(l.radius, l.captionPixels);
    content = QRectF(unit.topLeft() * l.radius, unit.bottomRight() * l.radius);
    if (!l.captionInk.isEmpty()) content = content.united(l.captionInk);
    l.centre = area.center() - content.center();
    return l;
}

void DialGauge::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_scale.size() != pixels || m_scale.devicePixelRatio() != ratio) {
        m_scaleLayout = layout();
        m_scale = QPixmap(pixels);
        m_scale.setDevicePixelRatio(ratio);
        m_scale.fill(Qt::transparent);  // only the face is painted, as on the widget
        QPainter s(&m_scale);
        s.setRenderHint(QPainter::Antialiasing);
        s.setRenderHint(QPainter::TextAntialiasing);
        paintFace(s, m_scaleLayout);
        paintBands(s, m_scaleLayout);
        paintTicks(s, m_scaleLayout);
        paintLabels(s, m_scaleLayout);
        paintCaption(s, m_scaleLayout);
        drawPointerImages(ratio);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_scale);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(needlePlacement(m_shownStep));
    p.drawImage(0, 0, m_needle);
    p.resetTransform();
    p.drawPixmap(hubRect().topLeft(), m_hub);
}

void DialGauge::drawPointerImages(qreal ratio)
{
    const Layout &l = m_scaleLayout;
    const double r = l.radius;
    // The needle with a margin for its glow, in the dial's own pixels.
    const double pad = std::max(2.0, 0.02 * r) + 2;
    const double base = std::max(2.0, 0.028 * r);
    const QRectF extent(-kPointerTail * r - pad, -base - pad,
                        (kPointerTip + kPointerTail) * r + 2 * pad, 2 * (base + pad));
    m_needle =
        QImage((extent.size() * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    m_needle.fill(Qt::transparent);
    m_needlePivot = -extent.topLeft() * ratio;
    {
        QPainter n(&m_needle);
        n.setRenderHint(QPainter::Antialiasing);
        n.translate(m_needlePivot);
        n.scale(ratio, ratio);
        Layout along = l;
        along.centre = QPointF(0, 0);
        paintNeedle(n, along);
    }
    m_needle.setDevicePixelRatio(ratio);

    const double hub = std::max(3.0, kHubRadius * r) + std::max(0.8, 0.008 * r);
    const int side = qCeil(2 * hub * ratio) + 2;
    m_hub = QPixmap(side, side);
    m_hub.fill(Qt::transparent);
    {
        QPainter h(&m_hub);
        h.setRenderHint(QPainter::Antialiasing);
        h.scale(ratio, ratio);
        Layout centred = l;
        centred.centre = QPointF(side, side) / (2 * ratio);
        paintHub(h, centred);
    }
    m_hub.setDevicePixelRatio(ratio);
}

void DialGauge::paintFace(QPainter &p, const Layout &l) const
{
    const double from = m_style.startAngle + kBezelOverhang;
    const double span = m_style.spanAngle + 2 * kBezelOverhang;
    const QRectF outer = circle(l.centre, kBezelOuter * l.radius);

    QPainterPath face;
    if (span >= 360.0) {
        face.addEllipse(outer);
    } else {
        face.moveTo(l.centre);
        face.arcTo(outer, from, -span);
        face.closeSubpath();
    }
    p.fillPath(face, m_style.backgroundColor);

    // A dark metal rim with a lighter inner edge along the scale.
    p.setBrush(Qt::NoBrush);
    QPen rim(QColor(70, 70, 74), kBezelWidth * l.radius, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rim);
    p.drawArc(circle(l.centre, kBezelRadius * l.radius), qRound(from * 16), qRound(-span * 16));
    rim.setColor(QColor(150, 150, 156));
    rim.setWidthF(std::max(0.8, 0.008 * l.radius));
    p.setPen(rim);
    p.drawArc(circle(l.centre, (kBezelRadius - kBezelWidth / 2) * l.radius), qRound(from * 16),
              qRound(-span * 16));
}

void DialGauge::paintBands(QPainter &p, const Layout &l) const
{
    const QRectF ring = circle(l.centre, (1.0 - kBandWidth / 2) * l.radius);
    const double range = m_style.maximum - m_style.minimum;
    double from = m_style.minimum;
    for (const DialBand &band : m_style.bands) {
        const double to = std::min(band.end, m_style.maximum);
        if (to > from && band.color.alpha() > 0 && range > 0) {
            const double a = angleForFraction((from - m_style.minimum) / range);
            const double b = angleForFraction((to - m_style.minimum) / range);
            p.setPen(QPen(band.color, kBandWidth * l.radius, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(ring, qRound(a * 16), qRound((b - a) * 16));
        }
        from = std::max(from, to);
    }
}

void DialGauge::paintTicks(QPainter &p, const Layout &l) const
{
    const int majors = std::max(2, m_style.majorTicks);
    const int minors = std::max(0, m_style.minorTicks);
    const int intervals = (majors - 1) * (minors + 1);

    // The thin scale line the ticks hang from.
    p.setPen(QPen(QColor(255, 255, 255, 110), std::max(0.8, 0.007 * l.radius)));
    p.drawArc(circle(l.centre, l.radius), qRound(m_style.startAngle * 16),
              qRound(-m_style.spanAngle * 16));

    const QPen majorPen(m_style.majorTickColor, std::max(1.5, 0.022 * l.radius), Qt::SolidLine,
                        Qt::FlatCap);
    const QPen minorPen(m_style.minorTickColor, std::max(1.0, 0.009 * l.radius), Qt::SolidLine,
                        Qt::FlatCap);
    for (int i = 0; i <= intervals; ++i) {
        const bool major = i % (minors + 1) == 0;
        const double angle = m_style.startAngle - m_style.spanAngle * i / intervals;
        p.setPen(major ? majorPen : minorPen);
        p.drawLine(polar(l.centre, (major ? kMajorInner : kMinorInner) * l.radius, angle),
                   polar(l.centre, l.radius, angle));
    }
}

void DialGauge::paintLabels(QPainter &p, const Layout &l) const
{
    const int majors = std::max(2, m_style.majorTicks);
    const double step = (m_style.maximum - m_style.minimum) / (majors - 1);
    const int every = std::max(1, m_style.labelEvery);
    auto labelled = [&](int i) { return i % every == 0 || i == majors - 1; };
    auto valueAt = [&](int i) {  // i counts major ticks from the arc's start
        return m_style.reversed ? m_style.maximum - step * i : m_style.minimum + step * i;
    };
    // One decimal for every number when any of them needs it.
    bool whole = true;
    for (int i = 0; i < majors; ++i)
        if (labelled(i)) whole = whole && std::abs(valueAt(i) - std::round(valueAt(i))) < 1e-9;
    const int decimals = whole ? 0 : 1;

    const QFont font = instruments::labelFont(l.labelPixels);
    const QFontMetricsF fm(font);
    p.setPen(m_style.labelColor);
    for (int i = 0; i < majors; ++i) {
        if (!labelled(i)) continue;
        const double alongArc = static_cast<double>(i) / (majors - 1);
        const double v = valueAt(i);
        QString text = tickText(v, decimals);
        QFont shown = font;
        if (i == 0 && !m_style.startLabel.isEmpty()) {
            text = m_style.startLabel;
            shown.setPixelSize(qRound(l.labelPixels * 1.6));
        }
        p.setFont(shown);
        const QFontMetricsF sfm(shown);
        // Keep every label the same gap away from its tick, whatever its width.
        double angle = m_style.startAngle - m_style.spanAngle * alongArc;
        if (i == 0) angle += m_style.endLabelShift;
        if (i == majors - 1) angle -= m_style.endLabelShift;
        const double a = qDegreesToRadians(angle);
        const double w = sfm.tightBoundingRect(text).width();
        const double h = fm.capHeight();
        const double reach = std::abs(std::cos(a)) * w / 2 + std::abs(std::sin(a)) * h / 2;
        const QPointF at = polar(l.centre, kMajorInner * l.radius - 0.05 * l.radius - reach, angle);
        const QRectF box(at.x() - w, at.y() - sfm.height(), 2 * w, 2 * sfm.height());
        p.drawText(box, Qt::AlignCenter, text);
    }
}

void DialGauge::paintCaption(QPainter &p, const Layout &l) const
{
    if (l.captionInk.isEmpty()) return;
    const QString text = m_style.caption.trimmed();
    const QFont font = instruments::captionFont(l.captionPixels);
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    p.setFont(font);
    p.setPen(m_style.labelColor);
    // Place the ink, not the line box: CJK faces carry much space above.
    const QRectF box = l.captionInk.translated(l.centre);
    p.drawText(QPointF(box.left() - ink.left(), box.top() - ink.top()), text);
}

void DialGauge::paintNeedle(QPainter &p, const Layout &l) const
{
    const double r = l.radius;
    p.save();
    p.translate(l.centre);

    // A tapered needle along +x, lit on one side for a little depth.
    const double tip = kPointerTip * r, tail = kPointerTail * r;
    const double base = std::max(2.0, 0.028 * r), end = std::max(0.8, 0.006 * r);
    QPainterPath upper, lower;
    upper.moveTo(-tail, 0);
    upper.lineTo(-tail, -base * 0.9);
    upper.lineTo(0, -base);
    upper.lineTo(tip, -end);
    upper.lineTo(tip, 0);
    upper.closeSubpath();
    lower.moveTo(-tail, 0);
    lower.lineTo(-tail, base * 0.9);
    lower.lineTo(0, base);
    lower.lineTo(tip, end);
    lower.lineTo(tip, 0);
    lower.closeSubpath();

    QColor glow = m_style.pointerColor;
    glow.setAlpha(60);
    p.setPen(QPen(glow, std::max(2.0, 0.02 * r), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(upper.united(lower));
    p.setPen(Qt::NoPen);
    p.setBrush(m_style.pointerColor.lighter(125));
    p.drawPath(upper);
    p.setBrush(m_style.pointerColor.darker(135));
    p.drawPath(lower);
    p.restore();
}

void DialGauge::paintHub(QPainter &p, const Layout &l) const
{
    const double r = l.radius;
    const double hub = std::max(3.0, kHubRadius * r);
    QRadialGradient shine(l.centre - QPointF(hub * 0.35, hub * 0.35), hub * 1.4);
    shine.setColorAt(0.0, QColor(120, 120, 126));
    shine.setColorAt(0.5, QColor(45, 45, 48));
    shine.setColorAt(1.0, QColor(10, 10, 10));
    p.setBrush(shine);
    p.setPen(QPen(QColor(110, 110, 115), std::max(0.8, 0.008 * r)));
    p.drawEllipse(circle(l.centre, hub));
}
