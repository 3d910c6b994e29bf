#pragma once

#include <QString>

#include <string>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

/// A pseudo-terminal for reception tests: the program opens the slave side
/// as its serial port, the test writes the trip computer's bytes into the
/// master side.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
        // Raw, so the line discipline passes every byte unchanged.
        termios t{};
        tcgetattr(m_master, &t);
        cfmakeraw(&t);
        tcsetattr(m_master, TCSANOW, &t);
    }
    ~PseudoTerminal() { closeMaster(); }

    bool isOpen() const { return m_master >= 0 && !m_slavePath.isEmpty(); }
    const QString &slavePath() const { return m_slavePath; }
    bool write(const void *data, size_t size)
    {
        return ::write(m_master, data, size) == static_cast<ssize_t>(size);
    }
    /// What the program wrote to its side so far (an adapter's commands);
    /// never waits.
    std::string readAvailable()
    {
        std::string out;
        char buffer[256];
        pollfd p{m_master, POLLIN, 0};
        while (m_master >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
        }
        return out;
    }
    void closeMaster()
    {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slavePath;
};
