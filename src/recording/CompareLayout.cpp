#include "recording/CompareLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// The fixed parts of the design: lefts, tops and sizes that do not follow
// the window.
constexpr int kChartLeft = 0;
constexpr int kChart1Top = 85;
constexpr int kGroupTop = 6;
constexpr int kGroupWidth = 296;
constexpr int kGroupHeight = 72;
constexpr int kLabelWidth = 240;
constexpr int kLabelHeight = 24;
constexpr int kLabelBelowChartTop = 7;
constexpr int kLabelRightOfGroup = 60;

int cut(double value)
{
    return static_cast<int>(std::trunc(value));
}

}  // namespace

CompareLayout compareLayout(int width, int height)
{
    const double w = width;
    const double h = height;
    const int chartWidth = std::max(0, cut(w - 6));
    const int chartHeight = std::max(0, cut((h - 80) / 2));
    const int chart2Top = height - chartHeight;
    const int channelGroupLeft = cut(w / 2 + 5);
    const int selectionGroupLeft = cut(w / 2 - 312);
    const int labelLeft = channelGroupLeft + kLabelRightOfGroup;

    CompareLayout layout;
    layout.chart1 = QRect(kChartLeft, kChart1Top, chartWidth, chartHeight);
    layout.chart2 = QRect(kChartLeft, chart2Top, chartWidth, chartHeight);
    layout.selectionGroup = QRect(selectionGroupLeft, kGroupTop, kGroupWidth, kGroupHeight);
    layout.channelGroup = QRect(channelGroupLeft, kGroupTop, kGroupWidth, kGroupHeight);
    layout.chart1Label =
        QRect(labelLeft, kChart1Top + kLabelBelowChartTop, kLabelWidth, kLabelHeight);
    layout.chart2Label =
        QRect(labelLeft, chart2Top + kLabelBelowChartTop, kLabelWidth, kLabelHeight);
    return layout;
}
