#include "app/SingleInstanceGuard.h"

#include <QDir>

SingleInstanceGuard::SingleInstanceGuard(const QString &lockPath) : m_lock(lockPath)
{
    // A running copy's lock never goes stale by age: only a lock whose
    // process is gone is taken over.
    m_lock.setStaleLockTime(0);
}

bool SingleInstanceGuard::tryAcquire()
{
    return m_lock.isLocked() || m_lock.tryLock(0);
}

QString SingleInstanceGuard::defaultLockPath()
{
    return QDir::temp().filePath(QStringLiteral("velmaro42.lock"));
}
