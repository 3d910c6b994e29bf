#include "components/plot/PlotChart.h"

#include "components/plot/ChartAnnotations.h"
#include "components/plot/ChartLegendItem.h"
#include "components/plot/ChartTickers.h"

#include <qcustomplot.h>
#include <QAction>
#include <QDateTime>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kChartFontPointSize = 8;
// Room above the highest point of a value axis, as a share of its range (of
// its decades on a logarithmic axis).
constexpr double kHeadroom = 0.12;

QColor qColor(const ChartColor &c)
{
    return QColor(c.red, c.green, c.blue);
}

double nowInSeconds()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

}  // namespace

void PlotChart::ChannelExtremes::include(double time, double value)
{
    if (time > newestTime) newestTime = time;
    if (time < oldestTime) oldestTime = time;
    if (!std::isfinite(value)) return;
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
    if (value > 0) minimumPositive = std::min(minimumPositive, value);
}

PlotChart::PlotChart(QWidget *parent) : QWidget(parent)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_printPreviewAction = m_toolBar->addAction(
        QIcon::fromTheme(QStringLiteral("document-print-preview")), QStringLiteral("打印预览"));
    m_printPreviewAction->setObjectName(QStringLiteral("printPreviewAction"));
    connect(m_printPreviewAction, &QAction::triggered, this, &PlotChart::openPrintPreview);
    // A raised button, with an icon where the theme has none, so that it
    // looks like something to click rather than a caption.
    if (m_printPreviewAction->icon().isNull())
        m_printPreviewAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    if (auto *button =
            qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_printPreviewAction)))
        button->setAutoRaise(false);

    buildPlot();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_plot, 1);

    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(kRepaintIntervalMs);
    connect(&m_repaintTimer, &QTimer::timeout, this, &PlotChart::repaintTimeout);

    applySettings(builtInChartSettings());
    const double now = nowInSeconds();
    m_plot->xAxis->setRange(now - m_timeSpan, now);
}

PlotChart::~PlotChart()
{
    // A hidden title is out of the plot's layout, so the plot would not free it.
    if (m_title && !m_title->layout()) delete m_title;
}

void PlotChart::buildPlot()
{
    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("plot"));
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->setPlottingHints(QCP::phCacheLabels | QCP::phFastPolylines);

    QFont font = m_plot->font();
    font.setPointSizeF(kChartFontPointSize);
    m_plot->setFont(font);

    // Y axes 1 and 2 on the left, 3 and 4 on the right; the first of each
    // side next to the curves.
    QCPAxisRect *rect = m_plot->axisRect();
    m_valueAxes[0] = rect->axis(QCPAxis::atLeft);
    m_valueAxes[1] = rect->addAxis(QCPAxis::atLeft);
    m_valueAxes[2] = rect->axis(QCPAxis::atRight);
    m_valueAxes[3] = rect->addAxis(QCPAxis::atRight);
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
    rect->setRangeDragAxes(m_plot->xAxis, nullptr);
    rect->setRangeZoomAxes(m_plot->xAxis, nullptr);
    rect->setMinimumMargins(QMargins(4, 6, 4, 2));

    for (QCPAxis *axis : rect->axes()) {
        axis->setTickLabelFont(font);
        axis->setLabelFont(font);
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(4);
        axis->setSubTickLengthIn(0);
        axis->setSubTickLengthOut(2);
        axis->setTickLabelPadding(2);
        axis->setLabelPadding(2);
        axis->setPadding(2);
        axis->setSelectableParts(QCPAxis::spNone);
        axis->grid()->setVisible(false);
        axis->grid()->setSubGridVisible(false);
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
    m_plot->xAxis2->setVisible(false);
    m_plot->xAxis->grid()->setVisible(true);
    m_valueAxes[0]->grid()->setVisible(true);
    m_plot->xAxis->setTicker(QSharedPointer<QCPAxisTickerDateTime>::create());

    for (int i = 0; i < kChannelCount; ++i) {
        QCPGraph *graph = m_plot->addGraph(m_plot->xAxis, m_valueAxes[static_cast<size_t>(i)]);
        m_kitPens[static_cast<size_t>(i)] = graph->pen();
        graph->setAdaptiveSampling(true);
        graph->setSelectable(QCP::stNone);
        graph->setAntialiased(false);
        m_channels[static_cast<size_t>(i)] = graph;
    }

    // Annotations stand over the curves.
    m_annotations = new ChartAnnotations(m_plot);

    // The legend: one row in the top left corner of the curves.
    QCPLegend *legend = m_plot->legend;
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setFont(font);
    legend->setIconSize(14, 6);
    legend->setIconTextPadding(3);
    legend->setColumnSpacing(8);
    legend->setMargins(QMargins(5, 2, 5, 2));
    legend->setSelectableParts(QCPLegend::spNone);
    rect->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    rect->insetLayout()->setMargins(QMargins(4, 4, 4, 4));

    QFont titleFont = font;
    titleFont.setBold(true);
    m_title = new QCPTextElement(m_plot, QString(), titleFont);

    connect(m_plot, &QCustomPlot::beforeReplot, this, &PlotChart::updateRanges);
    connect(m_plot, &QCustomPlot::mousePress, this, &PlotChart::mousePressedOnPlot);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &PlotChart::mouseReleasedOnPlot);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &PlotChart::wheelOnPlot);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, &PlotChart::doubleClickOnPlot);
}

void PlotChart::applySettings(const ChartSettings &settings)
{
    m_settings = settings;
    const QColor background = qColor(settings.background);
    const QColor foreground = qColor(settings.foreground);

    m_toolBar->setVisible(settings.toolbarVisible);
    m_plot->setBackground(background);
    m_plot->axisRect()->setBackground(background);
    applyTitle();

    QCPAxis *time = m_plot->xAxis;
    const QPen foregroundPen(foreground, 0);
    time->setBasePen(foregroundPen);
    time->setTickPen(foregroundPen);
    time->setSubTickPen(foregroundPen);
    time->setTickLabelColor(foreground);
    time->setLabelColor(foreground);
    if (auto ticker = time->ticker().dynamicCast<QCPAxisTickerDateTime>())
        ticker->setDateTimeFormat(settings.timeFormat);

    const QPen gridPen(qColor(settings.grid), 0, Qt::DotLine);
    time->grid()->setPen(gridPen);
    m_valueAxes[0]->grid()->setPen(gridPen);

    for (int i = 0; i < kChannelCount; ++i)
        applyValueAxis(m_valueAxes[static_cast<size_t>(i)],
                       settings.valueAxes[static_cast<size_t>(i)]);

    for (int i = 0; i < kChannelCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const ChartChannelSettings &c = settings.channels[index];
        QCPGraph *graph = m_channels[index];
        graph->setObjectName(c.name);
        graph->setName(c.title);
        QPen pen = m_kitPens[index];
        if (c.color) pen = QPen(qColor(*c.color), 0);
        graph->setPen(pen);
        graph->setValueAxis(m_valueAxes[static_cast<size_t>(c.valueAxis - 1)]);
        graph->setVisible(c.visible);
    }

    QCPLegend *legend = m_plot->legend;
    legend->setVisible(settings.legendVisible);
    legend->setTextColor(foreground);
    QColor legendFill = background;
    legendFill.setAlpha(190);
    legend->setBrush(legendFill);
    QColor legendFrame = foreground;
    legendFrame.setAlpha(110);
    legend->setBorderPen(QPen(legendFrame, 0));
    rebuildLegend();

    m_timeSpan = settings.timeSpanSeconds;
    startFollowing();
    const QCPRange shown = time->range();
    time->setRange(shown.upper - m_timeSpan, shown.upper);
    noteChange();
}

void PlotChart::applyValueAxis(QCPAxis *axis, const ChartValueAxisSettings &s)
{
    const QColor color = qColor(s.color);
    const QPen pen(color, 0);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    axis->setSubTickPen(pen);
    axis->setTickLabelColor(color);
    axis->setLabelColor(color);
    axis->setLabel(s.title);

    if (s.logarithmic) {
        axis->setScaleType(QCPAxis::stLogarithmic);
        QSharedPointer<QCPAxisTickerLog> ticker;
        if (s.labelDecimals >= 0)
            ticker = QSharedPointer<FixedDecimalsTicker<QCPAxisTickerLog>>::create(s.labelDecimals);
        else
            ticker = QSharedPointer<QCPAxisTickerLog>::create();
        ticker->setLogBase(10);
        ticker->setSubTickCount(8);
        axis->setTicker(ticker);
    } else {
        axis->setScaleType(QCPAxis::stLinear);
        QSharedPointer<QCPAxisTicker> ticker;
        if (s.labelDecimals >= 0)
            ticker = QSharedPointer<FixedDecimalsTicker<QCPAxisTicker>>::create(s.labelDecimals);
        else
            ticker = QSharedPointer<QCPAxisTicker>::create();
        ticker->setTickCount(4);
        axis->setTicker(ticker);
    }
    if (s.labelDecimals >= 0) {
        axis->setNumberFormat(QStringLiteral("f"));
        axis->setNumberPrecision(s.labelDecimals);
    } else {
        axis->setNumberFormat(QStringLiteral("gb"));
        axis->setNumberPrecision(6);
    }
    axis->setVisible(s.visible);
    axis->setRange(s.minimum, s.minimum + s.span);
}

void PlotChart::applyTitle()
{
    QCPLayoutGrid *layout = m_plot->plotLayout();
    m_title->setText(m_settings.title);
    m_title->setTextColor(qColor(m_settings.foreground));
    // Out of the layout the element would still draw itself, squeezed into
    // the corner.
    m_title->setVisible(m_settings.titleVisible);
    const bool shown = m_title->layout() != nullptr;
    if (m_settings.titleVisible && !shown) {
        layout->insertRow(0);
        layout->addElement(0, 0, m_title);
    } else if (!m_settings.titleVisible && shown) {
        layout->take(m_title);
        layout->simplify();
    }
}

void PlotChart::rebuildLegend()
{
    // Listed in channel order, whatever order they were shown in.
    m_plot->legend->clearItems();
    for (QCPGraph *graph : m_channels)
        if (graph->visible()) m_plot->legend->addItem(new ChartLegendItem(m_plot->legend, graph));
}

bool PlotChart::loadChartSettings(const QString &path)
{
    const std::optional<ChartSettings> read = readChartSettingsFile(path);
    applySettings(read ? *read : builtInChartSettings());
    return read.has_value();
}

QCPAxis *PlotChart::valueAxis(int index) const
{
    return index >= 0 && index < kChannelCount ? m_valueAxes[static_cast<size_t>(index)] : nullptr;
}

QCPAxis *PlotChart::timeAxis(int index) const
{
    return index == 0 ? m_plot->xAxis : nullptr;
}

QCPGraph *PlotChart::channel(int index) const
{
    return index >= 0 && index < kChannelCount ? m_channels[static_cast<size_t>(index)] : nullptr;
}

int PlotChart::channelIndex(const QCPGraph *graph) const
{
    const auto it = std::find(m_channels.begin(), m_channels.end(), graph);
    return it == m_channels.end() ? -1 : static_cast<int>(it - m_channels.begin());
}

void PlotChart::clearCurves()
{
    for (size_t i = 0; i < m_channels.size(); ++i) {
        m_channels[i]->data()->clear();
        m_extremes[i] = {};
    }
    for (int i = 0; i < kChannelCount; ++i) {
        const ChartValueAxisSettings &s = m_settings.valueAxes[static_cast<size_t>(i)];
        m_valueAxes[static_cast<size_t>(i)]->setRange(s.minimum, s.minimum + s.span);
    }
    startFollowing();
    noteChange();
}

void PlotChart::recountExtremes(int index)
{
    ChannelExtremes e;
    const QCPGraphDataContainer &data = *m_channels[static_cast<size_t>(index)]->data();
    for (auto it = data.constBegin(); it != data.constEnd(); ++it) e.include(it->key, it->value);
    m_extremes[static_cast<size_t>(index)] = e;
}

PlotAnnotation PlotChart::addAnnotation()
{
    return {m_annotations, m_annotations->add()};
}

// --- repaint and ranges ----------------------------------------------------

void PlotChart::noteChange()
{
    if (!m_repaintTimer.isActive()) m_repaintTimer.start();
}

void PlotChart::repaintTimeout()
{
    if (!isVisible()) return;  // showEvent repaints what changed meanwhile
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
}

void PlotChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    noteChange();
}

void PlotChart::replotNow()
{
    m_repaintTimer.stop();
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

double PlotChart::newestTime() const
{
    double newest = -std::numeric_limits<double>::infinity();
    for (const ChannelExtremes &e : m_extremes) newest = std::max(newest, e.newestTime);
    return newest;
}

double PlotChart::oldestTime() const
{
    double oldest = std::numeric_limits<double>::infinity();
    for (const ChannelExtremes &e : m_extremes) oldest = std::min(oldest, e.oldestTime);
    return oldest;
}

void PlotChart::showWholeRecording()
{
    const double oldest = oldestTime();
    const double newest = newestTime();
    if (!(oldest <= newest)) return;  // no point
    // Following on with the whole width: the view keeps the newest point.
    m_following = true;
    m_dragging = false;
    m_timeSpan = std::max(newest - oldest, 0.001);
    m_plot->xAxis->setRange(newest - m_timeSpan, newest);
    noteChange();
}

void PlotChart::toggleWholeRecording()
{
    const double oldest = oldestTime();
    const double newest = newestTime();
    if (!(oldest <= newest)) return;
    const QCPRange shown = m_plot->xAxis->range();
    if (shown.lower > oldest || shown.upper < newest) return showWholeRecording();
    m_following = true;
    m_dragging = false;
    m_timeSpan = m_settings.timeSpanSeconds;
    m_plot->xAxis->setRange(newest - m_timeSpan, newest);
    noteChange();
}

QAction *PlotChart::addWholeRecordingAction()
{
    QAction *action = m_toolBar->addAction(QIcon::fromTheme(QStringLiteral("zoom-fit-best")),
                                           QStringLiteral("显示全部"));
    action->setObjectName(QStringLiteral("wholeRecordingAction"));
    action->setToolTip(QStringLiteral("显示全部曲线（双击曲线区域也可切换）"));
    connect(action, &QAction::triggered, this, &PlotChart::toggleWholeRecording);
    // Raised, with an icon where the theme has none, like the print preview.
    if (action->icon().isNull())
        action->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action)))
        button->setAutoRaise(false);
    return action;
}

void PlotChart::startFollowing()
{
    m_following = true;
    m_dragging = false;
}

void PlotChart::updateRanges()
{
    for (int i = 0; i < kChannelCount; ++i) updateValueAxisRange(i);

    const double newest = newestTime();
    if (!std::isfinite(newest)) return;
    QCPAxis *time = m_plot->xAxis;
    if (!m_following && !m_dragging && time->range().upper >= newest) {
        // The user brought the view back over the newest point: follow again,
        // keeping the width the user chose.
        m_following = true;
        m_timeSpan = time->range().size();
    }
    if (!m_following) return;
    time->setRange(newest - m_timeSpan, newest);
}

void PlotChart::updateValueAxisRange(int axisIndex)
{
    QCPAxis *axis = m_valueAxes[static_cast<size_t>(axisIndex)];
    const bool logarithmic = axis->scaleType() == QCPAxis::stLogarithmic;
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i]->valueAxis() != axis) continue;
        low = std::min(low, logarithmic ? m_extremes[i].minimumPositive : m_extremes[i].minimum);
        high = std::max(high, m_extremes[i].maximum);
    }
    if (!(low <= high)) return;  // nothing drawn against it: the start range stays
    const double highestPoint = high;
    if (low == high) {
        // A single level has no range of its own: the start range, widened
        // to take it in.
        const ChartValueAxisSettings &s = m_settings.valueAxes[static_cast<size_t>(axisIndex)];
        low = std::min(low, s.minimum);
        high = std::max(high, s.minimum + s.span);
    }
    // Headroom above the highest point, so that the curves do not run
    // along the top border under the legend.
    if (high == highestPoint) {
        if (logarithmic && low > 0)
            high *= std::pow(high / low, kHeadroom);
        else
            high += (high - low) * kHeadroom;
    }
    axis->setRange(low, high);
}

// --- user panning and zooming of the time axis ------------------------------

void PlotChart::mousePressedOnPlot(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    if (!m_plot->axisRect()->rect().contains(event->position().toPoint())) return;
    m_dragging = true;
    m_following = false;
}

void PlotChart::mouseReleasedOnPlot()
{
    m_dragging = false;
    noteChange();
}

void PlotChart::wheelOnPlot(QWheelEvent *event)
{
    if (!m_plot->axisRect()->rect().contains(event->position().toPoint())) return;
    m_following = false;  // the zoom that follows decides whether to follow again
    noteChange();
}

void PlotChart::doubleClickOnPlot(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) return;
    if (!m_plot->axisRect()->rect().contains(event->position().toPoint())) return;
    toggleWholeRecording();
}

// --- printing ----------------------------------------------------------------

void PlotChart::openPrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_settings.printDocumentName);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, &PlotChart::renderForPrint);
    dialog.exec();
}

void PlotChart::renderForPrint(QPrinter *printer)
{
    // The chart is drawn as the screen shows it (texts, legend, axis titles
    // and colours at their screen sizes), at a multiple of its screen
    // resolution, then fitted to the page keeping its proportions.
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const int width = std::max(m_plot->width(), 320);
    const int height = std::max(m_plot->height(), 160);
    const double fit = std::min(page.width() / width, page.height() / height);
    const double sharpness = std::clamp(fit, 1.0, 4.0);
    const QPixmap picture = m_plot->toPixmap(width, height, sharpness);
    QPainter painter(printer);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF shown(width * fit, height * fit);
    painter.drawPixmap(QRectF(QPointF((page.width() - shown.width()) / 2, 0), shown), picture,
                       QRectF(picture.rect()));
}
