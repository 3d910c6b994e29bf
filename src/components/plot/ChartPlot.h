#pragma once

#include <qcustomplot.h>

class QRegion;

/// The plot under a PlotChart: a QCustomPlot that copies onto the widget
/// only the paint buffers layers draw into, and can redraw one buffered
/// layer and show it only where that layer draws.
class ChartPlot : public QCustomPlot {
public:
    using QCustomPlot::QCustomPlot;

    /// Draws buffered @p layer into its buffer anew and repaints @p shown of
    /// the widget (now when @p immediate, else with the next paint). False,
    /// and nothing done, when the layer has no buffer of its own ready: the
    /// plot must be replotted whole.
    bool replotLayer(QCPLayer *layer, const QRegion &shown, bool immediate);

protected:
    void paintEvent(QPaintEvent *event) override;
};
