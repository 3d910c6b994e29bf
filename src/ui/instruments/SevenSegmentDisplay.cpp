#include "ui/instruments/SevenSegmentDisplay.h"

#include <QPalette>
#include <QString>

#include <cmath>

SevenSegmentDisplay::SevenSegmentDisplay(QSize designSize, QWidget *parent)
    : QLCDNumber(kDigits, parent)
{
    setFixedSize(designSize);
    // Flat segments in the text colour; unlit ones are painted over with the
    // background and so disappear.
    setSegmentStyle(QLCDNumber::Flat);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, Qt::black);
        pal.setColor(group, QPalette::WindowText, QColor(255, 20, 20));
        pal.setColor(group, QPalette::Light, QColor(70, 70, 74));
        pal.setColor(group, QPalette::Dark, QColor(20, 20, 22));
    }
    setPalette(pal);
    m_shown = shownNumber(0.0);
    QLCDNumber::display(*m_shown);
}

std::optional<int> SevenSegmentDisplay::shownNumber(double value)
{
    if (std::isnan(value)) return std::nullopt;
    const double magnitude = std::abs(std::round(value));  // std::round: halves away from 0
    return magnitude >= kLargest ? kLargest : static_cast<int>(magnitude);
}

void SevenSegmentDisplay::setValue(double value)
{
    m_value = value;
    const std::optional<int> number = shownNumber(value);
    if (number == m_shown) return;
    m_shown = number;
    ++m_repaintRequests;
    showNumber(number);
}

void SevenSegmentDisplay::showNumber(std::optional<int> number)
{
    // QLCDNumber repaints on every display() call, so this runs only on change.
    if (number)
        QLCDNumber::display(*number);
    else
        QLCDNumber::display(QString(kDigits, QLatin1Char('-')));
}
