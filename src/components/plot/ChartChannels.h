#pragma once

// Channel and axis numbering, the same in every chart: channels 1-4 carry
// vehicle speed, engine speed, injection pulse width and instantaneous
// consumption; Y axes 1-4 carry engine speed, vehicle speed, pulse width and
// consumption.

/// The Y axis (1-4) that channel @p channel (1-4) is drawn against: channel
/// 1 against axis 2, channel 2 against axis 1, the others against their own.
constexpr int axisOfChannel(int channel)
{
    constexpr int kAxes[] = {0, 2, 1, 3, 4};
    return kAxes[channel];
}
