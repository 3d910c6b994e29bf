#include "common/SharedState.h"

SharedState::~SharedState() = default;

void releaseSharedState(SharedState &state)
{
    state.files = {};
}
