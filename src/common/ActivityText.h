#pragma once

#include <QString>

/// The one line where the main window tells what it is doing (the status
/// bar's activity part). Long work shows its progress there and gives back
/// what it found when it ends.
class ActivityText {
public:
    virtual ~ActivityText() = default;
    virtual QString activity() const = 0;
    virtual void showActivity(const QString &text) = 0;
};
