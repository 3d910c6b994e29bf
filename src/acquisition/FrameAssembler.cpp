#include "acquisition/FrameAssembler.h"

#include "acquisition/AcquisitionSink.h"
#include "acquisition/FrameDecoder.h"
#include "acquisition/FrameText.h"
#include "app/SharedState.h"

#include <limits>

void handleReceivedByte(SharedState &state, AcquisitionSink &sink, std::uint8_t value)
{
    // The count saturates: a line that never sends FD cannot make it wrap
    // around into a small count that would collect digits again.
    if (state.frameByteCount < std::numeric_limits<int>::max()) ++state.frameByteCount;
    // Beyond 28 bytes the frame can only be discarded, so its digits are no
    // longer kept: a line that never sends FD cannot grow memory without end.
    if (state.frameByteCount <= kFrameBytes) appendHexByte(state.pendingFrameText, value);
    if (value != kFrameEndByte) return;

    if (state.frameByteCount > kFrameBytes) {
        state.pendingFrameText.clear();
        state.frameByteCount = 0;
        return;
    }
    if (state.frameByteCount < kFrameBytes) return;  // an FD among the data
    // Exactly 28 bytes: deliver when it starts with FF FE; otherwise keep the
    // bytes, so the next FD finds more than 28 and discards them.
    if (!std::string_view(state.pendingFrameText).starts_with(kFrameStartText)) return;

    sink.appendReceiveLine(state.pendingFrameText);
    state.currentFrameText = state.pendingFrameText;
    state.pendingFrameText.clear();
    state.frameByteCount = 0;
    decodeFrame(state, sink);
}

void handleReceivedBytes(SharedState &state, AcquisitionSink &sink, const char *data,
                         std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        handleReceivedByte(state, sink, static_cast<std::uint8_t>(data[i]));
}
