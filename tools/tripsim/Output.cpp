#include "tripsim/Output.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace tripsim {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void onStopSignal(int)
{
    g_stop = 1;
}

}  // namespace

bool stopRequested()
{
    return g_stop != 0;
}

#ifndef _WIN32

namespace {

constexpr auto kReaderRetry = std::chrono::milliseconds(100);
constexpr int kPollMs = 100;

speed_t speedFor(int baud)
{
    switch (baud) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return B0;
    }
}

// Raw 8N1 at the baud; with B0 (a rate termios has no constant for) the
// speed is left as it is.
bool makeRaw(int fd, int baud)
{
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSTOPB | CRTSCTS);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (const speed_t speed = speedFor(baud); speed != B0) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
    }
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// Writes without blocking and waits in short polls, so a stop signal is seen
// even while a reader takes nothing.
class FdOutput : public Output {
public:
    explicit FdOutput(int fd) : m_fd(fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }
    ~FdOutput() override
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    bool write(const char *data, std::size_t size) override
    {
        while (size > 0 && !stopRequested()) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n > 0) {
                data += n;
                size -= static_cast<std::size_t>(n);
            } else if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd ready{m_fd, POLLOUT, 0};
                poll(&ready, 1, kPollMs);
            } else if (n < 0 && (errno == EIO || errno == EPIPE)) {
                // A terminal or pipe with no reader: wait for one to come (back).
                std::this_thread::sleep_for(kReaderRetry);
            } else if (!(n < 0 && errno == EINTR)) {
                error = systemError("write");
                return false;
            }
        }
        return true;
    }

    long read(char *data, std::size_t size, int timeoutMs) override
    {
        pollfd ready{m_fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return 0;
        const ssize_t n = ::read(m_fd, data, size);
        if (n > 0) return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
        // The end of a file, or a terminal whose reader hung up: wait for
        // the next one.
        if (n == 0 || errno == EIO) {
            std::this_thread::sleep_for(kReaderRetry);
            return 0;
        }
        error = systemError("read");
        return -1;
    }

protected:
    int m_fd;
};

class PtyOutput : public FdOutput {
public:
    PtyOutput(int master, int slave, int baud) : FdOutput(master), m_slave(slave)
    {
        // What a live reader may leave unread: 2 s of the line, within the
        // terminal's input buffer.
        m_unreadLimit = std::min(2 * baud / 10, 2048);
    }
    ~PtyOutput() override { ::close(m_slave); }

    // Our own slave descriptor keeps writes from failing while no reader has
    // the terminal open; but then bytes would pile up and reach a late reader
    // stale. A real line loses what nobody listens to, so this does too.
    void beforePacedWrite() override
    {
        int queued = 0;
        if (ioctl(m_slave, FIONREAD, &queued) == 0 && queued > m_unreadLimit)
            tcflush(m_slave, TCIFLUSH);
    }

    // Closing the master hangs the terminal up and drops what its reader has
    // not read yet, so the last frames would be lost: wait until the queue
    // stays empty, or stops shrinking for a second (no one is reading). The
    // queue count lags behind writes, hence the repeated looks.
    void finish() override
    {
        int emptyLooks = 0, stuckLooks = 0, last = -1;
        while (emptyLooks < 4 && stuckLooks < 20 && !stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            int queued = 0;
            if (ioctl(m_slave, FIONREAD, &queued) != 0) break;
            emptyLooks = queued == 0 ? emptyLooks + 1 : 0;
            stuckLooks = queued != 0 && queued == last ? stuckLooks + 1 : 0;
            last = queued;
        }
    }

private:
    int m_slave;
    int m_unreadLimit;
};

}  // namespace

std::unique_ptr<Output> openPty(int baud, std::string &slavePath, std::string &error)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0) {
        error = systemError("posix_openpt");
        return nullptr;
    }
    const char *name = nullptr;
    if (grantpt(master) != 0 || unlockpt(master) != 0 || !(name = ptsname(master))) {
        error = systemError("pseudo-terminal set-up");
        ::close(master);
        return nullptr;
    }
    slavePath = name;
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0 || !makeRaw(slave, baud)) {
        error = systemError(slavePath);
        if (slave >= 0) ::close(slave);
        ::close(master);
        return nullptr;
    }
    return std::make_unique<PtyOutput>(master, slave, baud);
}

std::unique_ptr<Output> openDevice(const std::string &path, int baud, std::string &error,
                                   bool duplex)
{
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    int flags = (duplex ? O_RDWR : O_WRONLY) | O_NOCTTY | O_NONBLOCK;
    if (!exists || S_ISREG(st.st_mode)) flags |= O_CREAT | O_TRUNC;
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = systemError(path);
        return nullptr;
    }
    // Opened without blocking so a serial port without carrier does not hang
    // the open.
    if (isatty(fd)) {
        if (speedFor(baud) == B0) {
            error = path + ": the serial line has no setting for " + std::to_string(baud) + " baud";
            ::close(fd);
            return nullptr;
        }
        if (!makeRaw(fd, baud)) {
            error = systemError(path);
            ::close(fd);
            return nullptr;
        }
    }
    return std::make_unique<FdOutput>(fd);
}

std::unique_ptr<Output> openFile(const std::string &path, std::string &error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = systemError(path);
        return nullptr;
    }
    return std::make_unique<FdOutput>(fd);
}

void installStopSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns and sees the stop
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

#else  // Windows: no pseudo-terminals; devices and files through stdio.

namespace {

class StdioOutput : public Output {
public:
    explicit StdioOutput(std::FILE *file) : m_file(file) {}
    ~StdioOutput() override { std::fclose(m_file); }
    bool write(const char *data, std::size_t size) override
    {
        if (std::fwrite(data, 1, size, m_file) == size && std::fflush(m_file) == 0) return true;
        error = "write failed";
        return false;
    }

private:
    std::FILE *m_file;
};

std::unique_ptr<Output> openStdio(const std::string &path, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot open";
        return nullptr;
    }
    return std::make_unique<StdioOutput>(file);
}

}  // namespace

std::unique_ptr<Output> openPty(int, std::string &, std::string &error)
{
    error = "--pty is not available on this system";
    return nullptr;
}

std::unique_ptr<Output> openDevice(const std::string &path, int, std::string &error, bool)
{
    return openStdio(path, error);
}

std::unique_ptr<Output> openFile(const std::string &path, std::string &error)
{
    return openStdio(path, error);
}

void installStopSignals()
{
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

#endif

}  // namespace tripsim
