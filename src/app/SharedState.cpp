#include "app/SharedState.h"

SharedState::SharedState()
{
    pendingFrameText.reserve(64);
    currentFrameText.reserve(64);
}

SharedState::~SharedState() = default;

void releaseSharedState(SharedState &state)
{
    state.mainPlotAxes.fill(nullptr);
    state.mainPlotChannels.fill(nullptr);
    state.comparePlotAxes.fill(nullptr);
    state.comparePlotChannels.fill(nullptr);
    state.plotAnnotation = {};
    state.gaugeTable.fill(nullptr);

    state.programFolder.clear();
    state.curveFileName.clear();
    std::string().swap(state.statisticsLineText);
    std::string().swap(state.currentFrameText);
    std::string().swap(state.pendingFrameText);
    state.frameByteCount = 0;
}
