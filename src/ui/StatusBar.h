#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

/// The main window's status bar with its four numbered parts (0-based):
/// part 1 shows the port state, part 3 the current activity.
class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    void setPart(int index, const QString &text, const QString &toolTip = QString());
    QString part(int index) const;
    QString partToolTip(int index) const;

private:
    std::array<QLabel *, 4> m_parts{};
};
