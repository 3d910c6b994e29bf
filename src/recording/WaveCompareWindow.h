#pragma once

#include "common/ProgramFiles.h"

#include <QDialog>

class PlotChart;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

/// The waveform comparison window ("行车电脑数据波形对比窗口"): two charts one
/// above the other, each filled with the four curve files of a recording
/// chosen from the curve folder. The radio buttons pick the current chart,
/// which the next load and the four channel check boxes act on; the current
/// chart's axes and channels are the compare handles.
/// Built anew each time it opens; keeps nothing between two openings.
class WaveCompareWindow : public QDialog {
    Q_OBJECT

public:
    /// Builds the window, binds chart 一 and fills the recording list.
    explicit WaveCompareWindow(const ProgramFiles &files, QWidget *parent = nullptr);

    PlotChart *chart1() const { return iPlotX1; }
    PlotChart *chart2() const { return iPlotX2; }
    /// The chart that loaded a recording last: the channel boxes act on it.
    PlotChart *boundChart() const { return m_boundChart; }

    /// Points the compare handles (axes 1-4, time axis,
    /// channels 1-4) at @p chart. Nothing visible changes.
    void bindComparePlot(PlotChart *chart);
    /// Fills 组合框1: an empty entry, then one entry per recording stem in the
    /// curve folder (created when missing); left empty when the folder holds
    /// no .dat file. Selects the empty entry, which loads nothing.
    void fillRecordingList();
    /// Loads the recording named by 组合框1's text into the current chart:
    /// clears it, reapplies ini.cfg, rebinds it, sets its title label and
    /// reads its four curve files (a missing file leaves its channel empty).
    void loadRecordingIntoChart();
    /// Shows or hides channel @p channel (1-4) of the current chart together
    /// with the Y axis it is drawn against.
    void showCompareChannel(int channel, bool visible);
    /// Places the charts, group boxes and labels for a client area of
    /// @p width x @p height.
    void layOutCompareWindow(int width, int height);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildControls();
    PlotChart *currentChart() const;

    const ProgramFiles m_files;

    QGroupBox *分组框1 = nullptr;
    QRadioButton *单选框1 = nullptr;
    QRadioButton *单选框2 = nullptr;
    QComboBox *组合框1 = nullptr;
    QGroupBox *分组框2 = nullptr;
    QCheckBox *选择框_车速 = nullptr;
    QCheckBox *选择框_转速 = nullptr;
    QCheckBox *选择框_喷油脉宽 = nullptr;
    QCheckBox *选择框_瞬时油耗 = nullptr;
    PlotChart *iPlotX1 = nullptr;
    PlotChart *iPlotX2 = nullptr;
    PlotChart *m_boundChart = nullptr;
    QLabel *标签_波形图一 = nullptr;
    QLabel *标签_波形图二 = nullptr;
};

/// Opens the comparison window modally over @p parent (the main window's
/// 按钮_波形对比 and menu command "波形对比"); returns when it is closed.
void openCompareWindow(const ProgramFiles &files, QWidget *parent);
