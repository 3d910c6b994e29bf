#include "recording/WaveCompareWindow.h"

#include "components/ElidingComboBox.h"
#include "components/WaitCursor.h"
#include "components/WidgetFactory.h"
#include "components/WindowPlacement.h"
#include "components/plot/ChartChannels.h"
#include "components/plot/PlotChart.h"
#include "recording/CompareLayout.h"
#include "recording/RecordingNames.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {

constexpr int kDesignLeft = 50;
constexpr int kDesignTop = 50;
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;

const QString kChart1Title = QStringLiteral("波形图(一)");
const QString kChart2Title = QStringLiteral("波形图(二)");
// Full-width colon and two blanks between the title and the recording.
const QString kTitleSeparator = QStringLiteral(u"：  ");

using widgets::make;

PlotChart *makeChart(QWidget *parent, const char *name, QRect rect)
{
    auto *chart = new PlotChart(parent);
    chart->setObjectName(QLatin1String(name));
    chart->setGeometry(rect);
    return chart;
}

// A chart title drawn over the chart, on the row of the chart's toolbar: it
// takes no clicks, so the chart below keeps its dragging and zooming.
QLabel *makeTitleLabel(QWidget *parent, const char16_t *name, QRect rect, const QString &text)
{
    QLabel *label = make<QLabel>(parent, name, rect, text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A title label never narrower than its text, so that a long recording name
// shows whole where the window leaves room for it.
void placeTitleLabel(QLabel *label, QRect rect)
{
    rect.setWidth(std::max(rect.width(), label->sizeHint().width()));
    label->setGeometry(rect);
}

}  // namespace

WaveCompareWindow::WaveCompareWindow(const ProgramFiles &files, QWidget *parent)
    : QDialog(parent), m_files(files)
{
    setObjectName(QStringLiteral("WaveCompareWindow"));
    setWindowTitle(QStringLiteral("行车电脑数据波形对比窗口"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);
    buildControls();
    setGeometry(kDesignLeft, kDesignTop, kDesignWidth, kDesignHeight);
    layOutCompareWindow(width(), height());
    centreOverParent(this);
    // Both charts open with the settings file applied, as after loading a
    // recording, so their colours do not change at the first load.
    for (PlotChart *chart : {iPlotX1, iPlotX2})
        chart->loadChartSettings(m_files.chartSettingsPath());

    connect(单选框1, &QRadioButton::clicked, this, [this] {
        if (单选框1->isChecked()) bindComparePlot(iPlotX1);
    });
    connect(单选框2, &QRadioButton::clicked, this, [this] {
        if (单选框2->isChecked()) bindComparePlot(iPlotX2);
    });
    connect(组合框1, &QComboBox::activated, this, &WaveCompareWindow::loadRecordingIntoChart);
    const std::array<QCheckBox *, 4> boxes = {选择框_车速, 选择框_转速, 选择框_喷油脉宽,
                                              选择框_瞬时油耗};
    for (int c = 1; c <= 4; ++c)
        connect(boxes[c - 1], &QCheckBox::clicked, this,
                [this, c](bool checked) { showCompareChannel(c, checked); });

    if (单选框1->isChecked()) bindComparePlot(iPlotX1);
    fillRecordingList();
}

void WaveCompareWindow::buildControls()
{
    分组框1 =
        make<QGroupBox>(this, u"分组框1", QRect(14, 6, 296, 72), QStringLiteral("波形图选择"));
    单选框1 = make<QRadioButton>(分组框1, u"单选框1", QRect(16, 16, 106, 24),
                                 QStringLiteral("波形图（一）"));
    单选框2 = make<QRadioButton>(分组框1, u"单选框2", QRect(16, 40, 106, 24),
                                 QStringLiteral("波形图（二）"));
    单选框1->setChecked(true);
    组合框1 = make<ElidingComboBox>(分组框1, u"组合框1", QRect(120, 24, 160, 20));
    // The box shows the start of a long name, ended with "…"; the tip shows
    // all of it.
    connect(组合框1, &QComboBox::currentTextChanged, 组合框1, &QWidget::setToolTip);

    分组框2 = make<QGroupBox>(this, u"分组框2", QRect(329, 6, 296, 72),
                              QStringLiteral("单项波形显示选择"));
    选择框_车速 =
        make<QCheckBox>(分组框2, u"选择框_车速", QRect(14, 31, 48, 24), QStringLiteral("车速"));
    选择框_转速 =
        make<QCheckBox>(分组框2, u"选择框_转速", QRect(74, 31, 48, 24), QStringLiteral("转速"));
    选择框_喷油脉宽 = make<QCheckBox>(分组框2, u"选择框_喷油脉宽", QRect(134, 31, 75, 24),
                                      QStringLiteral("喷油脉宽"));
    选择框_瞬时油耗 = make<QCheckBox>(分组框2, u"选择框_瞬时油耗", QRect(222, 31, 69, 24),
                                      QStringLiteral("瞬时油耗"));
    for (QCheckBox *box : {选择框_车速, 选择框_转速, 选择框_喷油脉宽, 选择框_瞬时油耗})
        box->setChecked(true);

    iPlotX1 = makeChart(this, "iPlotX1", QRect(0, 85, 634, 182));
    iPlotX2 = makeChart(this, "iPlotX2", QRect(0, 268, 634, 182));
    // A loaded recording opens at the configured span at its end; this
    // button (or a double click on the curves) shows it whole and back.
    // A saved recording has nothing new to follow: no follow button.
    for (PlotChart *chart : {iPlotX1, iPlotX2}) {
        chart->addWholeRecordingAction();
        chart->setFollowButtonEnabled(false);
    }
    // Created after the charts, so they stand on top of them.
    标签_波形图一 = makeTitleLabel(this, u"标签_波形图一", QRect(384, 92, 240, 24), kChart1Title);
    标签_波形图二 = makeTitleLabel(this, u"标签_波形图二", QRect(384, 275, 240, 24), kChart2Title);
}

PlotChart *WaveCompareWindow::currentChart() const
{
    return 单选框1->isChecked() ? iPlotX1 : iPlotX2;
}

void WaveCompareWindow::bindComparePlot(PlotChart *chart)
{
    m_boundChart = chart;
}

void WaveCompareWindow::fillRecordingList()
{
    组合框1->clear();
    const QString folder = curveFolderPath(m_files.programFolder);
    QDir dir(folder);
    // A missing curve folder is made here, so that the next save has a place
    // for its curve files; the list is then empty.
    if (!dir.exists() && !QDir().mkpath(folder)) return;

    // Names in the case-blind alphabetical order a Windows folder listing
    // gives, so the list reads the same on every system.
    const QStringList names =
        dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (!names.isEmpty()) {
        组合框1->addItem(QString());
        组合框1->addItems(recordingStems(names));
        组合框1->setCurrentIndex(0);
        // The open list is as wide as its longest name.
        int widest = 0;
        for (int i = 0; i < 组合框1->count(); ++i)
            widest =
                std::max(widest, 组合框1->fontMetrics().horizontalAdvance(组合框1->itemText(i)));
        组合框1->view()->setMinimumWidth(
            widest + 2 * 组合框1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
}

void WaveCompareWindow::loadRecordingIntoChart()
{
    WaitCursor wait;
    const QString recording = 组合框1->currentText();
    const bool first = 单选框1->isChecked();
    PlotChart *chart = first ? iPlotX1 : iPlotX2;
    QLabel *label = first ? 标签_波形图一 : 标签_波形图二;
    const QString &title = first ? kChart1Title : kChart2Title;

    chart->clearCurves();
    chart->loadChartSettings(m_files.chartSettingsPath());
    bindComparePlot(chart);
    chart->setRecordingName(recording.isEmpty() ? QStringLiteral("未选择记录") : recording);
    label->setText(recording.isEmpty() ? title : title + kTitleSeparator + recording);
    placeTitleLabel(label, label->geometry());

    const QString folder = curveFolderPath(m_files.programFolder);
    for (int c = 1; c <= 4; ++c)
        PlotChart::loadCurve(chart->channel(c - 1), curveFilePath(folder, recording, c), true);
}

void WaveCompareWindow::showCompareChannel(int channel, bool visible)
{
    if (channel < 1 || channel > 4 || !m_boundChart) return;
    PlotChart::showAxis(m_boundChart->valueAxis(axisOfChannel(channel) - 1), visible);
    PlotChart::showChannel(m_boundChart->channel(channel - 1), visible);
}

void WaveCompareWindow::layOutCompareWindow(int width, int height)
{
    const CompareLayout layout = compareLayout(width, height);
    iPlotX1->setGeometry(layout.chart1);
    iPlotX2->setGeometry(layout.chart2);
    分组框1->setGeometry(layout.selectionGroup);
    分组框2->setGeometry(layout.channelGroup);
    placeTitleLabel(标签_波形图一, layout.chart1Label);
    placeTitleLabel(标签_波形图二, layout.chart2Label);
}

void WaveCompareWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOutCompareWindow(event->size().width(), event->size().height());
}

void openCompareWindow(const ProgramFiles &files, QWidget *parent)
{
    WaveCompareWindow window(files, parent);
    window.exec();
}
