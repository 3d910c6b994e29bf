#pragma once

#include "common/ProgramFiles.h"

/// The user's choices in effect.
struct Options {
    bool standardViewActive = false;
    bool faultSoundEnabled = false;
};

/// The one program-wide record through which the subsystems hand values to
/// each other, grouped so that a routine can take only the group it works
/// on. Created by the entry before the main window, released by
/// releaseSharedState when the program ends; owned by main and passed by
/// reference.
struct SharedState {
    ProgramFiles files;
    Options options;
    int refuelRecordCount = 0;

    SharedState() = default;
    ~SharedState();
    SharedState(const SharedState &) = delete;
    SharedState &operator=(const SharedState &) = delete;
};

/// Program end: frees the shared texts.
void releaseSharedState(SharedState &state);
