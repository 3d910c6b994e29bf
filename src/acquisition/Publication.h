#pragma once

#include <QString>

struct LiveFields;
struct TripReading;

/// Who hears of a new fault code.
class PublicationTarget {
public:
    virtual ~PublicationTarget() = default;
    /// The fault-code field now holds @p code, different from before.
    virtual void faultCodeChanged(const QString &code) = 0;
};

/// What a reading changes at once in @p fields: the fault-code field (telling
/// the target when it changed), the shown distance and fuel, the
/// consumption's unit. The other fields' texts wait for formatFields; where
/// the values are drawn (curves, gauges) is the display's business.
void publishValues(LiveFields &fields, const TripReading &reading, PublicationTarget &target);

/// Writes the texts of the fields other than the fault code for @p reading:
/// the work a display does only when it shows them.
void formatFields(LiveFields &fields, const TripReading &reading);
