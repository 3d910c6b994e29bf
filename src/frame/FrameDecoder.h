#pragma once

#include "frame/FaultCodeField.h"
#include "frame/FrameCheck.h"
#include "frame/FrameLayout.h"
#include "frame/TripReading.h"

#include <optional>
#include <string_view>

/// One frame's numbers as sent: each field's raw integer, which reads as
/// raw x 10^-decimals of its layout (FrameLayout.h). The advance and the
/// consumption have a one-byte form, whose magnitude is given here in
/// hundredths. Formatting these integers directly gives the same texts as
/// formatting the decoded values, without going through doubles.
struct RawReading {
    FaultCodeText faultCode;  ///< as sent, or the standard code in an adapter's frame
    unsigned batteryVoltage = 0;
    unsigned coolantTemperature = 0;
    unsigned engineSpeed = 0;
    unsigned ignitionAdvance = 0;  ///< hundredths of a degree
    bool advanceNegative = false;  ///< the one-byte form: a negative advance
    unsigned injectionPulseWidth = 0;
    unsigned instantConsumption = 0;  ///< hundredths
    bool consumptionPerHour = false;  ///< the one-byte form: L/h
    unsigned vehicleSpeed = 0;
    unsigned distance = 0;
    unsigned fuelUsed = 0;
    unsigned averageConsumption = 0;
    int clockHour = 0;
    int clockMinute = 0;
    /// Bit (1 << Field) set: the source could not give that field, whose raw
    /// value above is then notGivenRaw (FrameLayout.h).
    unsigned notGiven = 0;

    bool given(Field f) const { return !(notGiven & (1u << static_cast<int>(f))); }
};

/// Whether @p raw, read from field @p f's digits, marks the field as not given.
constexpr bool isNotGivenRaw(Field f, unsigned raw)
{
    return mayBeNotGiven(f) && raw == notGivenRaw(f);
}

/// Reads one frame text's fields, with the damage rules of decodeFrameText.
RawReading decodeFrameRaw(std::string_view frameText);

/// Whether @p frameText is a whole frame: 56 hexadecimal digits, "FFFE"
/// first and "FD" last.
bool isWholeFrame(std::string_view frameText);

/// Whether the whole frame @p frameText holds the bytes FF FE again after
/// its first two, other than as the value of a field: the head of another
/// frame inside it.
bool holdsStartMarkerAgain(std::string_view frameText);

/// What the frame check looks at in @p frameText, whose fields are @p raw.
FrameFacts frameFacts(std::string_view frameText, const RawReading &raw);

/// The reading of one frame's raw fields; a field not given reads as NaN.
TripReading readingOf(const RawReading &raw);

/// Decodes one frame text into a reading. A damaged line (too short, or a
/// field holding characters that are not hexadecimal digits) reads each such
/// field as 0; the markers are not looked at.
TripReading decodeFrameText(std::string_view frameText);

/// Decodes @p frameText, received at @p receivedAt (seconds of a steady
/// clock; 0 when untimed), for the displays: the reading, unless @p check
/// sets the frame aside (not whole, or cannot be true).
std::optional<TripReading> decodeFrame(std::string_view frameText, FrameCheck &check,
                                       double receivedAt);
