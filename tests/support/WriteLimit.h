#pragma once
// Failure injection for file writers: while a WriteLimit lives, this process
// cannot make any file larger than the limit. A write that would cross it
// fails (EFBIG) after what fits, as on a disk that fills up at that byte; the
// signal the kernel sends for it is ignored meanwhile. Pipes and terminals
// are not limited, so the test's own output goes on.

#include <sys/resource.h>

#include <csignal>

class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~WriteLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    WriteLimit(const WriteLimit &) = delete;
    WriteLimit &operator=(const WriteLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
