#pragma once

/// An instrument of the instrument panel: it shows one value. Dial gauges
/// and the thermometer move their pointer to it, the odometer and the
/// seven-segment displays show it. Implementations repaint only when the
/// value shown actually changes.
class ValueDisplay {
public:
    virtual ~ValueDisplay() = default;
    virtual void setValue(double value) = 0;
    virtual double value() const = 0;
};
