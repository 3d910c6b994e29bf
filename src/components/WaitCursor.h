#pragma once

#include <QApplication>

/// Shows the wait cursor for the lifetime of the guard.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    /// Ends the wait early (before a message box).
    void restore()
    {
        if (m_active) QApplication::restoreOverrideCursor();
        m_active = false;
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = true;
};
