#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tripsim {

/// Where the frames go. write() sends everything or fails for good; a reader
/// that goes away and comes back is waited for, not a failure.
class Output {
public:
    virtual ~Output() = default;
    virtual bool write(const char *data, std::size_t size) = 0;
    /// Called before each paced frame: a chance to drop what no one reads.
    virtual void beforePacedWrite() {}
    /// Called after the last frame: lets a reader take what is still queued.
    virtual void finish() {}
    /// Bytes the other side sent, waiting up to @p timeoutMs for some: the
    /// count read, 0 when none came, -1 when this output cannot be read.
    virtual long read(char *, std::size_t, int) { return -1; }
    /// Why the last write failed.
    std::string error;
};

/// A new pseudo-terminal in raw mode; @p slavePath receives the device its
/// readers open. Paced outputs drop bytes nobody read for 2 s.
std::unique_ptr<Output> openPty(int baud, std::string &slavePath, std::string &error);

/// A device (a tty is set raw, 8N1, at @p baud) or any file, created or
/// emptied when it is a regular file; opened for reading too when @p duplex.
std::unique_ptr<Output> openDevice(const std::string &path, int baud, std::string &error,
                                   bool duplex = false);

/// A regular file, created or emptied.
std::unique_ptr<Output> openFile(const std::string &path, std::string &error);

/// SIGINT and SIGTERM end the run after the frame in progress; SIGPIPE is
/// ignored so a reader going away is seen as a write error.
void installStopSignals();
bool stopRequested();

}  // namespace tripsim
