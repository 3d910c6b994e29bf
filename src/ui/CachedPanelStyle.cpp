#include "ui/CachedPanelStyle.h"

#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {
// Looks kept: a field seen with and without focus, enabled or not, in one or
// two sizes; more means the looks keep changing, and the cache starts over.
constexpr int kMostPanels = 16;
}  // namespace

CachedPanelStyle::CachedPanelStyle() : QProxyStyle() {}

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const QBrush background = option ? option->palette.brush(QPalette::Window) : QBrush();
    if (element != PE_PanelLineEdit || !frame || !painter->device() ||
        background.style() != Qt::SolidPattern || !painter->transform().isIdentity() ||
        option->rect.isEmpty()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Everything the style reads to draw the panel.
    QByteArray key;
    {
        QDataStream s(&key, QIODevice::WriteOnly);
        s << option->rect.size() << quint32(option->state) << option->palette.cacheKey()
          << background.color().rgba() << frame->lineWidth << frame->midLineWidth
          << quint32(frame->features) << ratio << quint32(option->direction)
          << (widget ? widget->hasFocus() : false);
    }
    auto it = m_panels.constFind(key);
    if (it == m_panels.constEnd()) {
        if (m_panels.size() >= kMostPanels) m_panels.clear();
        QImage panel((QSizeF(option->rect.size()) * ratio).toSize(), QImage::Format_RGB32);
        panel.setDevicePixelRatio(ratio);
        panel.fill(background.color());
        QPainter p(&panel);
        QStyleOptionFrame at = *frame;
        at.rect.moveTopLeft(QPoint(0, 0));
        QProxyStyle::drawPrimitive(element, &at, &p, widget);
        p.end();
        ++m_drawn;
        it = m_panels.insert(key, panel);
    }
    painter->drawImage(option->rect.topLeft(), *it);
}
