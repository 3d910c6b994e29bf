#pragma once

#include "ui/instruments/ValueDisplay.h"

#include <QLCDNumber>

#include <optional>

/// Red seven-segment digits on black for whole readings (speed, engine
/// speed). Four digits: values are rounded to whole numbers (halves away
/// from zero) and shown without sign, so -12.5 shows 13. Magnitudes above
/// 9999 pin at 9999; NaN shows "----". value() returns the value as given.
class SevenSegmentDisplay : public QLCDNumber, public ValueDisplay {
    Q_OBJECT

public:
    static constexpr int kDigits = 4;
    static constexpr int kLargest = 9999;

    explicit SevenSegmentDisplay(QSize designSize = QSize(88, 40), QWidget *parent = nullptr);

    void setValue(double value) override;
    double value() const override { return m_value; }

    /// The number shown for @p value; empty for NaN.
    static std::optional<int> shownNumber(double value);

    /// How often a changed value asked for a repaint.
    int repaintRequests() const { return m_repaintRequests; }

    QSize sizeHint() const override { return size(); }

private:
    void showNumber(std::optional<int> number);

    double m_value = 0.0;
    std::optional<int> m_shown;
    int m_repaintRequests = 0;
};
