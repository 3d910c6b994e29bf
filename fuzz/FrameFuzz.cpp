// Received bytes through the frame assembler and the decoder: whatever the
// line sends, only whole frames are delivered, the pending text stays within
// one frame, and every delivered frame decodes.
#include "acquisition/AcquisitionSink.h"
#include "acquisition/FrameAssembler.h"
#include "acquisition/FrameDecoder.h"
#include "acquisition/FrameText.h"
#include "acquisition/TripReading.h"
#include "common/SharedState.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct CheckingSink : AcquisitionSink {
    void appendReceiveLine(std::string_view frameText) override
    {
        if (frameText.size() != std::size_t(kFrameTextLength) ||
            !frameText.starts_with(kFrameStartText) || !frameText.ends_with("FD"))
            std::abort();
    }
    void publishReading(const TripReading &) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FrameAssembly frame;
    CheckingSink sink;
    handleReceivedBytes(frame, sink, reinterpret_cast<const char *>(data), size);
    if (frame.pendingText.size() > std::size_t(kFrameTextLength)) std::abort();
    // The decoder also meets damaged data-file lines directly.
    decodeFrameText(std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
