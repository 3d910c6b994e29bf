#pragma once

#include <cstddef>
#include <cstdint>

struct FrameAssembly;
class AcquisitionSink;

// How received bytes become readings:
//   serial port chunk -> handleReceivedBytes -> handleReceivedByte (one byte
//   at a time, in order) -> at a valid end byte: sink.appendReceiveLine, then
//   decodeFrame -> sink.publishReading.
// The assembler's state is the frame group of SharedState and is never reset
// by starting or stopping reception.

/// Feeds one received byte to the assembler. An FD byte that completes 28
/// bytes beginning with FF FE delivers the frame; an FD byte that finds more
/// than 28 bytes discards them all; any other byte is only collected.
void handleReceivedByte(FrameAssembly &frame, AcquisitionSink &sink, std::uint8_t value);

/// Feeds a chunk of received bytes, one by one, in order.
void handleReceivedBytes(FrameAssembly &frame, AcquisitionSink &sink, const char *data,
                         std::size_t size);
