#pragma once

#include <QString>

#include <optional>
#include <vector>

/// Where one control goes; unset members keep the control's current value.
struct Placement {
    QString name;  ///< object name of the control
    std::optional<int> left, top, width, height;

    bool operator==(const Placement &) const = default;
};

/// The main window's layout for a client area of W x H: compact up to a
/// width of 790, wide from 791.
struct MainWindowLayout {
    bool wide = false;
    int refuelNoteColumnWidth = 0;  ///< column 8 ("备注") of the refuelling list
    std::vector<Placement> placements;

    /// The placement of @p name, merged over all entries naming it.
    Placement placementOf(const QString &name) const;
};

inline constexpr int kCompactLayoutMaxWidth = 790;
inline constexpr int kStatusBarHeight = 20;
/// Size of the trip summary group, which keeps 15 pixels from the right.
inline constexpr int kTripGroupWidth = 400, kTripGroupHeight = 40;

MainWindowLayout computeMainWindowLayout(int width, int height);
