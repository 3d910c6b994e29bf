#include "ui/WrappingButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrappingButton::WrappingButton(QWidget *parent) : QPushButton(parent) {}

QStringList WrappingButton::captionLines(const QFontMetrics &metrics, const QString &text,
                                         int width)
{
    QStringList lines;
    QString line;
    for (const QChar ch : text) {
        const QString longer = line + ch;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = ch;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty() || lines.isEmpty()) lines.append(line);
    return lines;
}

int WrappingButton::linesHeight(const QFontMetrics &metrics, qsizetype lines)
{
    // Chinese glyphs fill little more than the em square: the lines stand
    // closer than the font's full line spacing.
    const int pitch = metrics.ascent() + 1;
    return metrics.height() + pitch * static_cast<int>(qMax<qsizetype>(0, lines - 1));
}

QRect WrappingButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    return style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, this)
        .adjusted(margin, 0, -margin, 0);
}

void WrappingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect room = captionRect();
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = captionLines(metrics, caption, room.width());
    const int pitch = metrics.ascent() + 1;
    int y = room.top() + (room.height() - linesHeight(metrics, lines.size())) / 2;
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        y += style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this);
    for (const QString &line : lines) {
        painter.drawItemText(QRect(room.left(), y, room.width(), metrics.height()),
                             Qt::AlignCenter | Qt::TextShowMnemonic, option.palette, isEnabled(),
                             line, QPalette::ButtonText);
        y += pitch;
    }
}
