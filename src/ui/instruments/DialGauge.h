#pragma once

#include "ui/instruments/ValueDisplay.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

/// A coloured stretch of a dial's scale. It runs from the end of the band
/// before it (the first from the scale's minimum) up to @p end.
struct DialBand {
    double end = 0.0;
    QColor color;
};

/// How a dial gauge looks.
///
/// Angles are in degrees, counter-clockwise from 3 o'clock (the usual math
/// convention: 90 is straight up, 180 is 9 o'clock, 210 is lower-left, -30
/// lower-right). The scale starts at @c startAngle and runs *clockwise* for
/// @c spanAngle degrees; the pointer sweeps the same way as the value grows.
/// A speedometer with a 240 degree arc starting at 210 runs from lower-left,
/// through the top, to lower-right.
struct DialStyle {
    double minimum = 0.0;
    double maximum = 100.0;
    double startAngle = 225.0;
    double spanAngle = 270.0;
    /// Major ticks including both ends; the numbers sit at major ticks.
    int majorTicks = 11;
    /// Minor ticks between two neighbouring major ticks.
    int minorTicks = 4;
    /// Label only every n-th major tick (counted from the arc's start); the
    /// ticks at both ends are always labelled.
    int labelEvery = 1;
    std::vector<DialBand> bands;
    /// The minimum sits at the arc's end and the pointer sweeps back.
    bool reversed = false;
    /// Number size in pixels; 0 sizes them from the dial's radius.
    double labelPixelSize = 0.0;
    /// Moves the numbers of the two end ticks this many degrees beyond the
    /// scale, so the pointer resting on an end does not cover them.
    double endLabelShift = 0.0;
    /// Caption below the hub; its top edge sits captionOffset radii below
    /// the centre (inside the arc when the arc wraps below the hub).
    QString caption;
    double captionOffset = 0.3;
    /// Optional text shown at the arc's start in place of that tick's number
    /// (e.g. "∞" where a consumption scale runs out).
    QString startLabel;
    QColor labelColor = Qt::white;
    QColor majorTickColor = Qt::white;
    QColor minorTickColor = QColor(190, 190, 190);
    QColor pointerColor = QColor(230, 0, 0);
    QColor backgroundColor = Qt::black;
    /// Space kept free inside the widget (it may lie under other controls).
    QMarginsF margins{3, 3, 3, 3};
};

/// A round dial: scale with coloured bands, major and minor ticks, numbers,
/// caption and a red pointer. Values outside the scale pin the pointer at
/// the scale's end; value() still returns the value as given.
class DialGauge : public QWidget, public ValueDisplay {
    Q_OBJECT

public:
    explicit DialGauge(DialStyle style, QSize designSize = QSize(200, 200),
                       QWidget *parent = nullptr);

    void setValue(double value) override;
    double value() const override { return m_value; }

    const DialStyle &style() const { return m_style; }

    /// Angle (degrees, see DialStyle) the pointer shows for @p value.
    static double angleFor(const DialStyle &style, double value);
    /// Angle the pointer is drawn at now.
    double pointerAngle() const;

    /// How often a changed value asked for a repaint.
    int repaintRequests() const { return m_repaintRequests; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout {
        QPointF centre;
        double radius = 0;  // outer end of the ticks
        double labelPixels = 0;
        double captionPixels = 0;
        QRectF captionInk;  // relative to the centre
    };
    QRectF captionInk(double radius, double pixels) const;
    Layout layout() const;
    double angleForFraction(double fraction) const;
    double angleForStep(int step) const;
    int stepFor(double value) const;

    void paintFace(QPainter &p, const Layout &l) const;
    void paintBands(QPainter &p, const Layout &l) const;
    void paintTicks(QPainter &p, const Layout &l) const;
    void paintLabels(QPainter &p, const Layout &l) const;
    void paintCaption(QPainter &p, const Layout &l) const;
    void paintNeedle(QPainter &p, const Layout &l) const;
    void paintHub(QPainter &p, const Layout &l) const;
    void drawPointerImages(qreal ratio);
    /// Where the pointer at @p step is drawn: the needle's image turned to
    /// its angle, and the hub on top.
    QTransform needlePlacement(int step) const;
    QRect pointerRect(int step) const;
    QRectF hubRect() const;  // where the hub's picture is drawn

    DialStyle m_style;
    double m_value = 0.0;
    int m_shownStep = 0;
    int m_designWidth = 0;  // texts grow with the dial from this width
    int m_repaintRequests = 0;
    // Everything but the pointer, drawn once for the dial's size: a moving
    // pointer then costs one copy and the needle, not the whole scale.
    QPixmap m_scale;
    Layout m_scaleLayout;
    // The pointer, drawn once for the dial's size as well: the needle lying
    // along +x (turned when painted) and the hub cap. Each repaint is then two
    // copies instead of four antialiased fills, which the raster engine would
    // each hand to worker threads for a long needle.
    QImage m_needle;
    QPointF m_needlePivot;  // the dial's centre in the needle's image
    QPixmap m_hub;
};
