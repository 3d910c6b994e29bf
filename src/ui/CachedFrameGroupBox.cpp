#include "ui/CachedFrameGroupBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>

void CachedFrameGroupBox::paintEvent(QPaintEvent *event)
{
    // A title drawn into a transparent copy comes out heavier than drawn on
    // the window: a titled box is drawn as usual.
    if (!title().isEmpty()) {
        QGroupBox::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_frame.size() != pixels || m_frame.devicePixelRatio() != ratio) {
        m_frame = QPixmap(pixels);
        m_frame.setDevicePixelRatio(ratio);
        m_frame.fill(Qt::transparent);
        QPainter frame(&m_frame);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &frame, this);
    }
    // One copy per repainted rectangle: a changed field costs a copy of its
    // own size.
    QPainter p(this);
    for (const QRect &r : event->region())
        p.drawPixmap(r, m_frame, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
}

void CachedFrameGroupBox::changeEvent(QEvent *event)
{
    switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            m_frame = QPixmap();
            break;
        default:
            break;
    }
    QGroupBox::changeEvent(event);
}
