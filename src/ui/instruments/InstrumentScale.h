#pragma once

// Helpers shared by the instruments: where a value sits on a scale, the
// step a shown position is rounded to, and the instrument fonts.

#include <QFont>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace instruments {

/// Where @p value sits between @p minimum (0) and @p maximum (1), pinned to
/// the ends. NaN and an empty range sit at the minimum; infinities pin.
inline double scaleFraction(double value, double minimum, double maximum)
{
    if (std::isnan(value) || !(maximum > minimum)) return 0.0;
    if (value <= minimum) return 0.0;
    if (value >= maximum) return 1.0;
    return (value - minimum) / (maximum - minimum);
}

/// A fraction of a scale rounded to one of @p steps + 1 shown positions.
/// Instruments repaint only when this step changes, so values closer than a
/// step (far below a pixel) or pinned at the same end cost no repaint.
inline int shownStep(double fraction, int steps)
{
    return static_cast<int>(std::lround(fraction * steps));
}

/// Digits and scale labels: a plain bold sans face. Chinese texts fall back
/// to the system's CJK face through the font's family list.
inline QFont labelFont(double pixelSize, QFont::Weight weight = QFont::Bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Nimbus Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

/// Captions, which are mostly Chinese.
inline QFont captionFont(double pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Microsoft YaHei"),
                      QStringLiteral("SimHei"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    return font;
}

}  // namespace instruments
