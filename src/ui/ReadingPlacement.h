#pragma once

struct TripReading;

/// Where the live display puts a reading's values: its curves and gauges.
class ReadingPlacementTarget {
public:
    virtual ~ReadingPlacementTarget() = default;
    /// One point for live channel 1-4, in either view: the curves hold every
    /// reading, and only their repaint waits while they are hidden.
    virtual void appendCurvePoint(int channel, double value) = 0;
    /// The value for slot 1-10 of the gauge table.
    virtual void setGauge(int slot, double value) = 0;
};

/// Gives each value of @p reading to its curve channel and gauge slot. The
/// curves take every reading; the gauges move only while the instrument
/// view is up (@p standardView false), except the odometer, which always
/// does. A value the source did not give leaves its gauge where it stands
/// and makes a gap in its curve.
void placeReading(const TripReading &reading, ReadingPlacementTarget &target, bool standardView);
