#include "ui/instruments/Odometer.h"

#include "ui/instruments/InstrumentScale.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double kRollOver = 100000.0;  // 10^kWholeDigits km

// Drawn in design units (104 x 40) and scaled to the widget.
constexpr double kDesignWidth = 104.0;
constexpr double kDesignHeight = 40.0;
constexpr double kCellWidth = 14.6;
constexpr double kCellGap = 1.2;
constexpr double kTenthsGap = 2.6;
constexpr double kCellTop = 6.0;
constexpr double kCellHeight = 28.0;

// A drum cell: dark at the top and bottom edge, bright where it faces the
// driver, as a rolling cylinder.
QLinearGradient drumShade(const QRectF &cell, QColor face)
{
    QLinearGradient g(cell.topLeft(), cell.bottomLeft());
    g.setColorAt(0.0, face.darker(400));
    g.setColorAt(0.22, face.darker(130));
    g.setColorAt(0.5, face);
    g.setColorAt(0.78, face.darker(130));
    g.setColorAt(1.0, face.darker(400));
    return g;
}

}  // namespace

Odometer::Odometer(QSize designSize, QWidget *parent) : QWidget(parent)
{
    setFixedSize(designSize);
}

long long Odometer::tenthsFor(double km)
{
    long long tenths = 0;
    if (std::isfinite(km) && km > 0) {
        // The small nudge keeps 123.4 (stored as 123.39999...) on its 4.
        tenths = static_cast<long long>(std::floor(std::fmod(km, kRollOver) * 10.0 + 1e-6));
        tenths %= static_cast<long long>(kRollOver * 10);
    }
    return tenths;
}

QString Odometer::digitsFor(double km)
{
    return QStringLiteral("%1").arg(tenthsFor(km), kWholeDigits + 1, 10, QLatin1Char('0'));
}

void Odometer::setValue(double value)
{
    // Set with every reading, also while the panel is hidden: only a change
    // of the drums asks for a repaint, and the digits are written when drawn.
    m_value = value;
    const long long tenths = tenthsFor(value);
    if (tenths == m_shownTenths) return;
    m_shownTenths = tenths;
    ++m_repaintRequests;
    update();
}

void Odometer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(width() / kDesignWidth, height() / kDesignHeight);

    // Bezel and window.
    const QRectF frame(0.5, 0.5, kDesignWidth - 1, kDesignHeight - 1);
    QLinearGradient metal(frame.topLeft(), frame.bottomLeft());
    metal.setColorAt(0.0, QColor(110, 110, 116));
    metal.setColorAt(0.5, QColor(40, 40, 44));
    metal.setColorAt(1.0, QColor(90, 90, 96));
    p.setPen(QPen(QColor(20, 20, 20), 1.0));
    p.setBrush(metal);
    p.drawRoundedRect(frame, 5, 5);
    const QRectF window(3.0, kCellTop - 2.5, kDesignWidth - 6.0, kCellHeight + 5.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawRoundedRect(window, 3, 3);

    QFont font = instruments::labelFont(23);
    font.setFamilies({QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Arial Narrow"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    p.setFont(font);

    const QString shown = digitsFor(m_value);
    const double total =
        (kWholeDigits + 1) * kCellWidth + (kWholeDigits - 1) * kCellGap + kTenthsGap;
    double x = (kDesignWidth - total) / 2;
    for (int i = 0; i <= kWholeDigits; ++i) {
        const bool tenths = i == kWholeDigits;
        if (tenths) x += kTenthsGap - kCellGap;
        const QRectF cell(x, kCellTop, kCellWidth, kCellHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(drumShade(cell, tenths ? QColor(215, 0, 0) : QColor(52, 52, 56)));
        p.drawRect(cell);
        p.setPen(Qt::white);
        p.drawText(cell.adjusted(0, 0.5, 0, 0), Qt::AlignCenter, shown.mid(i, 1));
        x += kCellWidth + kCellGap;
    }

    // A faint glass reflection over the upper half of the window.
    QLinearGradient glare(window.topLeft(), window.bottomLeft());
    glare.setColorAt(0.0, QColor(255, 255, 255, 40));
    glare.setColorAt(0.45, QColor(255, 255, 255, 8));
    glare.setColorAt(0.46, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glare);
    p.drawRoundedRect(window, 3, 3);
}
