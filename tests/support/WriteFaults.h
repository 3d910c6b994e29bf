#pragma once
// The file-system faults a writer is tested against: the disk fills up at
// the first byte, in the middle or at the last byte of the new file, or the
// final rename that puts the new file in the old one's place fails.

#include "support/FailingRename.h"
#include "support/WriteLimit.h"

#include <optional>
#include <string>
#include <vector>

struct WriteFault {
    std::string what;
    std::optional<rlim_t> limit;  ///< the disk's room; none: the rename fails
};

/// The faults for a new file of @p size bytes.
inline std::vector<WriteFault> writeFaults(long long size)
{
    return {{"disk full at the first byte", rlim_t(0)},
            {"disk full in the middle", rlim_t(size / 2)},
            {"disk full at the last byte", rlim_t(size - 1)},
            {"rename fails", std::nullopt}};
}

/// Injects @p fault while it lives.
class InjectedWriteFault {
public:
    explicit InjectedWriteFault(const WriteFault &fault)
    {
        if (fault.limit)
            m_limit.emplace(*fault.limit);
        else
            m_rename.emplace();
    }

private:
    std::optional<WriteLimit> m_limit;
    std::optional<FailingRename> m_rename;
};
