#pragma once

#include "acquisition/TripReading.h"

#include <string_view>

struct FrameAssembly;
class AcquisitionSink;

/// Decodes one frame text into a reading. A damaged line (too short, or a
/// field holding characters that are not hexadecimal digits) reads each such
/// field as 0; the markers are not looked at.
TripReading decodeFrameText(std::string_view frameText);

/// Decodes the frame in frame.currentText, hands the reading to the sink's
/// publishReading and empties currentText.
void decodeFrame(FrameAssembly &frame, AcquisitionSink &sink);
