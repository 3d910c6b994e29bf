#pragma once

#include <QString>

struct LiveFields;
struct TripReading;

/// What publication drives besides the number fields.
class PublicationTarget {
public:
    virtual ~PublicationTarget() = default;
    /// The fault-code field now holds @p code, different from before.
    virtual void faultCodeChanged(const QString &code) = 0;
    /// One point for live channel 1-4, in either view: the curves hold every
    /// reading, and only their repaint waits while they are hidden.
    virtual void appendCurvePoint(int channel, double value) = 0;
    /// The value for slot 1-10 of the gauge table.
    virtual void setGauge(int slot, double value) = 0;
};

/// What a reading changes at once: the fault-code field (telling the target
/// when it changed), the curves, the gauges while the instrument view is up
/// (@p standardView false), the shown distance and fuel, the consumption's
/// unit. The other fields' texts wait for formatFields.
void publishValues(LiveFields &fields, const TripReading &reading, PublicationTarget &target,
                   bool standardView);

/// Writes the texts of the fields other than the fault code for @p reading:
/// the work a display does only when it shows them.
void formatFields(LiveFields &fields, const TripReading &reading);
