#pragma once

#include "ui/instruments/ValueDisplay.h"

#include <QString>
#include <QWidget>

/// A distance counter: five drums of whole kilometres and a tenths drum,
/// drawn white on red as in cars. Like a mechanical counter it shows the
/// completed tenths (123.46 shows 00123|4) and rolls over at 100000 km
/// (123456.7 shows 23456|7). Negative, NaN and infinite values show
/// 00000|0; value() still returns the value as given.
class Odometer : public QWidget, public ValueDisplay {
    Q_OBJECT

public:
    static constexpr int kWholeDigits = 5;

    explicit Odometer(QSize designSize = QSize(104, 40), QWidget *parent = nullptr);

    void setValue(double value) override;
    double value() const override { return m_value; }

    /// The six drum digits for @p km: five whole digits, then the tenths.
    static QString digitsFor(double km);
    /// The number those digits make (tenths of a km, rolled over).
    static long long tenthsFor(double km);
    /// The drum digits shown now.
    QString shownDigits() const { return digitsFor(m_value); }

    /// How often a changed value asked for a repaint.
    int repaintRequests() const { return m_repaintRequests; }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0.0;
    long long m_shownTenths = 0;
    int m_repaintRequests = 0;
};
