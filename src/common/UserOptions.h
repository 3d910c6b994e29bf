#pragma once

#include <QObject>

/// The user's choices in effect: which view is shown and whether a fault
/// code sounds. The main window owns the one instance; start-up sets it from
/// setup.ini and the command line, the view commands and the settings window
/// change it, and its readers hold a const reference.
class UserOptions : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool standardViewActive() const { return m_standardViewActive; }
    bool faultSoundEnabled() const { return m_faultSoundEnabled; }

    void setStandardViewActive(bool active)
    {
        if (active == m_standardViewActive) return;
        m_standardViewActive = active;
        emit changed();
    }
    void setFaultSoundEnabled(bool enabled)
    {
        if (enabled == m_faultSoundEnabled) return;
        m_faultSoundEnabled = enabled;
        emit changed();
    }

signals:
    /// Either choice changed.
    void changed();

private:
    bool m_standardViewActive = false;
    bool m_faultSoundEnabled = false;
};
