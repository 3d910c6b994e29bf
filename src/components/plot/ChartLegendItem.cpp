#include "components/plot/ChartLegendItem.h"

#include <QtMath>

namespace {
// The kit lets only its own legend entry draw a plottable's icon. A pointer
// to that member, formed inside a class derived from the plottable, reaches
// it on any plottable (and calls the plottable's own override).
struct LegendIcon : QCPAbstractPlottable {
    static void draw(const QCPAbstractPlottable *plottable, QCPPainter *painter, const QRectF &rect)
    {
        (plottable->*(&LegendIcon::drawLegendIcon))(painter, rect);
    }
};
}  // namespace

ChartLegendItem::ChartLegendItem(QCPLegend *legend, QCPAbstractPlottable *channel)
    : QCPPlottableLegendItem(legend, channel)
{}

QRect ChartLegendItem::textRect() const
{
    const QFont font = getFont();
    if (m_textRect.isNull() || m_measuredText != mPlottable->name() || m_measuredFont != font) {
        m_measuredText = mPlottable->name();
        m_measuredFont = font;
        m_textRect = QFontMetrics(font).boundingRect(0, 0, 0, mParentLegend->iconSize().height(),
                                                     Qt::TextDontClip, m_measuredText);
    }
    return m_textRect;
}

QSize ChartLegendItem::minimumOuterSizeHint() const
{
    if (!mPlottable) return {};
    const QSize icon = mParentLegend->iconSize();
    const QRect text = textRect();
    return {icon.width() + mParentLegend->iconTextPadding() + text.width() + mMargins.left() +
                mMargins.right(),
            qMax(text.height(), icon.height()) + mMargins.top() + mMargins.bottom()};
}

void ChartLegendItem::draw(QCPPainter *painter)
{
    if (!mPlottable) return;
    const QSize icon = mParentLegend->iconSize();
    const QRect text = textRect();
    painter->setFont(getFont());
    painter->setPen(QPen(getTextColor()));
    // A text lower than the icon stands level with its top.
    painter->drawText(mRect.x() + icon.width() + mParentLegend->iconTextPadding(), mRect.y(),
                      text.width(), qMax(text.height(), icon.height()), Qt::TextDontClip,
                      mPlottable->name());
    const QRect iconRect(mRect.topLeft(), icon);
    painter->save();
    painter->setClipRect(iconRect, Qt::IntersectClip);
    LegendIcon::draw(mPlottable, painter, iconRect);
    painter->restore();
    if (getIconBorderPen().style() != Qt::NoPen) {
        painter->setPen(getIconBorderPen());
        painter->setBrush(Qt::NoBrush);
        const int halfPen = qCeil(painter->pen().widthF() * 0.5) + 1;
        painter->setClipRect(mOuterRect.adjusted(-halfPen, -halfPen, halfPen, halfPen));
        painter->drawRect(iconRect);
    }
}
