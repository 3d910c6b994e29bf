#pragma once

#include "acquisition/TripReading.h"

#include <string_view>

struct SharedState;
class AcquisitionSink;

/// Decodes one frame text into a reading. A damaged line (too short, or a
/// field holding characters that are not hexadecimal digits) reads each such
/// field as 0; the markers are not looked at.
TripReading decodeFrameText(std::string_view frameText);

/// Decodes the frame in state.currentFrameText, hands the reading to the
/// sink's publishReading and empties currentFrameText.
void decodeFrame(SharedState &state, AcquisitionSink &sink);
