#pragma once

#include "ui/instruments/ValueDisplay.h"

#include <QImage>
#include <QWidget>

class QPainter;

/// A coolant thermometer: a glass tube with a bulb, a scale in degrees with
/// cold and hot marks, and the fluid column up to the value. Values outside
/// the scale pin the column at its end; value() returns the value as given.
class Thermometer : public QWidget, public ValueDisplay {
    Q_OBJECT

public:
    explicit Thermometer(QSize designSize = QSize(67, 120), QWidget *parent = nullptr,
                         double minimum = 0.0, double maximum = 120.0);

    void setValue(double value) override;
    double value() const override { return m_value; }

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    /// Height of the fluid column as a fraction of the scale, as drawn now.
    double shownFraction() const;

    /// How often a changed value asked for a repaint.
    int repaintRequests() const { return m_repaintRequests; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int stepFor(double value) const;
    void setUpPainter(QPainter &p) const;
    /// The glass, the marks, the ticks and the numbers: all but the fluid.
    void paintScale(QPainter &p) const;
    void paintFluid(QPainter &p) const;

    double m_minimum;
    double m_maximum;
    double m_value;
    int m_shownStep = 0;
    int m_repaintRequests = 0;
    QImage m_scale;  // paintScale() on the background, for the widget's size
};
