#pragma once

#include <QRect>

// Geometry of the comparison window's controls for a client area, as the
// window lays itself out after every size change. The two charts share the
// height below the selection boxes; chart 二 ends at the bottom edge; the two
// group boxes stand either side of the middle; each chart's title label sits
// 7 pixels below the chart's top, above the right half.
struct CompareLayout {
    QRect chart1;
    QRect chart2;
    QRect selectionGroup;  // 分组框1
    QRect channelGroup;    // 分组框2
    QRect chart1Label;
    QRect chart2Label;
};

/// The layout for a client area of @p width x @p height pixels. Every
/// computed value is cut to its integer part (towards zero); sizes that would
/// come out negative in a tiny window are 0.
CompareLayout compareLayout(int width, int height);
