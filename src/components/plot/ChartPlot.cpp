#include "components/plot/ChartPlot.h"

#include <QRegion>

namespace {
// Protected members of the chart library's layer, reached through member
// pointers formed in a derived class.
struct LayerAccess : QCPLayer {
    using QCPLayer::drawToPaintBuffer;
    using QCPLayer::mPaintBuffer;
};
}  // namespace

bool ChartPlot::replotLayer(QCPLayer *layer, const QRegion &shown, bool immediate)
{
    if (!layer || layer->mode() != QCPLayer::lmBuffered || hasInvalidatedPaintBuffers())
        return false;
    const QSharedPointer<QCPAbstractPaintBuffer> buffer =
        (layer->*(&LayerAccess::mPaintBuffer)).toStrongRef();
    if (!buffer) return false;
    buffer->clear(Qt::transparent);
    (layer->*(&LayerAccess::drawToPaintBuffer))();
    buffer->setInvalidated(false);
    if (immediate)
        repaint(shown);
    else
        update(shown);
    return true;
}

void ChartPlot::paintEvent(QPaintEvent *event)
{
    // The plot keeps a first buffer for the layers under the first buffered
    // layer. When the lowest layer is buffered itself, that buffer stays
    // empty, and copying it onto the widget at every repaint would cost as
    // much as copying a layer that shows something: it is left out.
    const bool firstEmpty = !mLayers.isEmpty() && mLayers.first()->mode() == QCPLayer::lmBuffered &&
                            mPaintBuffers.size() > 1;
    if (!firstEmpty) {
        QCustomPlot::paintEvent(event);
        return;
    }
    const QSharedPointer<QCPAbstractPaintBuffer> empty = mPaintBuffers.takeFirst();
    QCustomPlot::paintEvent(event);
    mPaintBuffers.prepend(empty);
}
