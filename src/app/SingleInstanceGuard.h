#pragma once

#include <QLockFile>
#include <QString>

/// Marks a running copy of the program: a lock file named velmaro42 in the
/// temp folder, held for the life of the process. A lock left behind by a
/// copy that crashed is taken over, so a new copy starts after a crash.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString &lockPath = defaultLockPath());

    /// True when this process now holds the mark; false when another running
    /// copy holds it.
    bool tryAcquire();

    static QString defaultLockPath();

private:
    QLockFile m_lock;
};
