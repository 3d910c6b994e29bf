#pragma once

#include "common/ActivityText.h"

#include <QStatusBar>

#include <array>

class QLabel;

/// The main window's status bar with its four parts (0-based); the port
/// state and the activity text are the two in use.
class StatusBar : public QStatusBar, public ActivityText {
    Q_OBJECT

public:
    enum Part { Spare0, PortState, Spare2, Activity, PartCount };

    explicit StatusBar(QWidget *parent = nullptr);

    void setPart(int index, const QString &text, const QString &toolTip = QString());
    QString part(int index) const;
    QString partToolTip(int index) const;

    QString activity() const override { return part(Activity); }
    void showActivity(const QString &text) override { setPart(Activity, text); }

private:
    std::array<QLabel *, PartCount> m_parts{};
};
