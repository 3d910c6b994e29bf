#pragma once

#include "components/plot/PlotAnnotation.h"

#include <QString>

#include <array>
#include <string>

class QCPAxis;
class QCPGraph;
class ValueDisplay;

/// The one program-wide record through which the subsystems hand values to
/// each other. Created by the entry before the main window, released by
/// releaseSharedState when the program ends; owned by main and passed by
/// reference. Slot k of a handle array is index k - 1.
///
/// Chart handles are non-owning pointers into the charts, which own their
/// axes, graphs and items; they are refreshed after every reset.
struct SharedState {
    QString programFolder;  ///< folder of the executable, no trailing separator

    double tripStartDistance = 0;  ///< km at the start of the trip; 0 = not captured
    double tripStartFuel = 0;      ///< L at the start of the trip; 0 = not captured

    bool standardViewActive = false;
    bool faultSoundEnabled = false;

    int refuelRecordCount = 0;
    int statisticsRowNumber = 0;
    std::string statisticsLineText;

    std::array<QCPAxis *, 5> mainPlotAxes{};       ///< Y axes 1-4, then X axis
    std::array<QCPGraph *, 4> mainPlotChannels{};  ///< speed, engine speed, pulse, consumption
    std::array<QCPAxis *, 5> comparePlotAxes{};
    std::array<QCPGraph *, 4> comparePlotChannels{};
    PlotAnnotation plotAnnotation;  ///< the most recent annotation of the live chart

    /// Odometer, thermometer, dials 1-6, seven-segment displays 1-2.
    std::array<ValueDisplay *, 10> gaugeTable{};

    std::string currentFrameText;  ///< the frame about to be decoded
    std::string pendingFrameText;  ///< digits of the frame being assembled (at most 28 bytes')
    int frameByteCount = 0;        ///< bytes counted into the frame being assembled

    QString curveFileName;

    SharedState();
    ~SharedState();
    SharedState(const SharedState &) = delete;
    SharedState &operator=(const SharedState &) = delete;
};

/// Program end: drops every chart handle (the charts own what they point to)
/// and frees the shared texts.
void releaseSharedState(SharedState &state);
