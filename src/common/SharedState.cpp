#include "common/SharedState.h"

void ChartHandles::release()
{
    mainAxes.fill(nullptr);
    mainChannels.fill(nullptr);
    compareAxes.fill(nullptr);
    compareChannels.fill(nullptr);
    annotation = {};
}

SharedState::SharedState()
{
    frame.pendingText.reserve(64);
    frame.currentText.reserve(64);
}

SharedState::~SharedState() = default;

void releaseSharedState(SharedState &state)
{
    state.charts.release();
    state.gaugeTable.fill(nullptr);

    state.files = {};
    std::string().swap(state.statistics.lineText);
    std::string().swap(state.frame.currentText);
    std::string().swap(state.frame.pendingText);
    state.frame.byteCount = 0;
}
