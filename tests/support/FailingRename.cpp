#include "support/FailingRename.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

std::atomic<int> g_failing{0};
std::atomic<int> g_failed{0};

}  // namespace

FailingRename::FailingRename()
{
    g_failed = 0;
    ++g_failing;
}

FailingRename::~FailingRename()
{
    --g_failing;
}

int FailingRename::failedCount()
{
    return g_failed;
}

// Takes the C library's place for this program; the library's own rename is
// called while no FailingRename lives.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (g_failing > 0) {
        ++g_failed;
        errno = EIO;
        return -1;
    }
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    return real(from, to);
}
