#include "acquisition/FrameAssembler.h"

#include "acquisition/AcquisitionSink.h"
#include "acquisition/FrameDecoder.h"
#include "acquisition/FrameText.h"
#include "common/SharedState.h"

#include <limits>

void handleReceivedByte(FrameAssembly &frame, AcquisitionSink &sink, std::uint8_t value)
{
    // The count saturates: a line that never sends FD cannot make it wrap
    // around into a small count that would collect digits again.
    if (frame.byteCount < std::numeric_limits<int>::max()) ++frame.byteCount;
    // Beyond 28 bytes the frame can only be discarded, so its digits are no
    // longer kept: a line that never sends FD cannot grow memory without end.
    if (frame.byteCount <= kFrameBytes) appendHexByte(frame.pendingText, value);
    if (value != kFrameEndByte) return;

    if (frame.byteCount > kFrameBytes) {
        frame.pendingText.clear();
        frame.byteCount = 0;
        return;
    }
    if (frame.byteCount < kFrameBytes) return;  // an FD among the data
    // Exactly 28 bytes: deliver when it starts with FF FE; otherwise keep the
    // bytes, so the next FD finds more than 28 and discards them.
    if (!std::string_view(frame.pendingText).starts_with(kFrameStartText)) return;

    sink.appendReceiveLine(frame.pendingText);
    frame.currentText = frame.pendingText;
    frame.pendingText.clear();
    frame.byteCount = 0;
    decodeFrame(frame, sink);
}

void handleReceivedBytes(FrameAssembly &frame, AcquisitionSink &sink, const char *data,
                         std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        handleReceivedByte(frame, sink, static_cast<std::uint8_t>(data[i]));
}
