#pragma once

#include <qcustomplot.h>

/// A legend entry of a chart's channel. It draws as the kit's own entry but
/// measures its text only when the channel's title or the font changes: the
/// kit's entry measures it on every repaint, twice.
class ChartLegendItem : public QCPPlottableLegendItem {
public:
    ChartLegendItem(QCPLegend *legend, QCPAbstractPlottable *channel);

protected:
    void draw(QCPPainter *painter) override;
    QSize minimumOuterSizeHint() const override;

private:
    QRect textRect() const;

    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable QRect m_textRect;
};
