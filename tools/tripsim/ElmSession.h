#pragma once

#include "tripsim/Options.h"
#include "tripsim/Output.h"

#include <cstdint>

namespace tripsim {

/// Acts as an adapter on @p port until a stop signal: drives the car in real
/// time, reads command lines and sends the interpreter's answers paced at
/// the baud rate, with the answer times and faults of @p options.
/// Returns the exit status.
int runElm327Session(const Options &options, std::uint64_t seed, int startSecondOfDay,
                     Output &port);

}  // namespace tripsim
