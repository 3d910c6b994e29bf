#include "components/plot/PlotChart.h"

#include "components/plot/ChartAnnotations.h"
#include "components/plot/ChartCurve.h"
#include "components/plot/ChartLegendItem.h"
#include "components/plot/ChartPlot.h"
#include "components/plot/ChartTickers.h"
#include "components/plot/PaperColour.h"

#include <qcustomplot.h>
#include <QAction>
#include <QDateTime>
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

// The colour @p c on screen, or as it prints on white paper.
QColor shown(const QColor &c, bool onPaper)
{
    return onPaper ? paperColour(c) : c;
}

double nowInSeconds()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// Protected members of the chart library that the layered repaint needs,
// reached through member pointers formed in derived classes.
struct LayerableAccess : QCPLayerable {
    using QCPLayerable::moveToLayer;
};
struct AxisAccess : QCPAxis {
    using QCPAxis::setupTickVectors;
};
struct PlotAccess : QCustomPlot {
    using QCustomPlot::hasInvalidatedPaintBuffers;
};
void moveToLayer(QCPLayerable *layerable, QCPLayer *layer, bool prepend)
{
    (layerable->*(&LayerableAccess::moveToLayer))(layer, prepend);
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
    m_plot = new ChartPlot(this);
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
    m_plot->xAxis->setTicker(QSharedPointer<ZoneOnceDateTimeTicker>::create());

    // Made last to first, so that channel 1 (speed) is drawn on top and the
    // restless consumption underneath.
    for (int i = kChannelCount - 1; i >= 0; --i) {
        QCPGraph *graph = new ChartCurve(m_plot->xAxis, m_valueAxes[static_cast<size_t>(i)]);
        m_kitPens[static_cast<size_t>(i)] = graph->pen();
        graph->setAdaptiveSampling(true);
        graph->setSelectable(QCP::stNone);
        graph->setAntialiased(false);
        m_channels[static_cast<size_t>(i)] = graph;
    }

    // Annotations stand over the curves.
    m_annotations = new ChartAnnotations(m_plot);
    placeOnLayers();

    // The legend: one line in a row of its own above the curves, at the left
    // (it never covers a curve); the follow button stands at the right.
    QCPLegend *legend = m_plot->legend;
    legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    legend->setFont(font);
    legend->setIconSize(14, 6);
    legend->setIconTextPadding(3);
    legend->setColumnSpacing(8);
    legend->setMargins(QMargins(5, 2, 5, 2));
    legend->setSelectableParts(QCPLegend::spNone);
    rect->insetLayout()->take(legend);
    rect->insetLayout()->simplify();
    m_legendRow = new QCPLayoutGrid;
    QCPLayoutGrid *layout = m_plot->plotLayout();
    layout->insertRow(0);
    layout->addElement(0, 0, m_legendRow);
    layout->setRowStretchFactor(0, 0.001);  // as low as its contents
    layout->setRowSpacing(0);
    m_legendRow->addElement(0, 0, legend);
    m_legendRow->addElement(0, 1, new QCPLayoutElement(m_plot));  // the rest of the line
    m_legendRow->setColumnStretchFactor(0, 0.001);
    m_legendRow->setMargins(QMargins(4, 3, 4, 0));

    QFont titleFont = font;
    titleFont.setBold(true);
    m_title = new QCPTextElement(m_plot, QString(), titleFont);
    m_title->setLayer(QStringLiteral("legend"));

    connect(m_plot, &QCustomPlot::beforeReplot, this, &PlotChart::updateRanges);
    connect(m_plot, &QCustomPlot::mousePress, this, &PlotChart::mousePressedOnPlot);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &PlotChart::mouseReleasedOnPlot);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &PlotChart::wheelOnPlot);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, &PlotChart::doubleClickOnPlot);
    connect(m_plot, &QCustomPlot::afterLayout, this, &PlotChart::placeFollowButton);
    buildFollowButton();
}

void PlotChart::placeOnLayers()
{
    // What moves with each new point (the curves, their annotations, the
    // time axis and the grid lines that scroll with it) is drawn on a
    // buffered layer of its own, under the value axes, the legend and the
    // title, whose buffer is kept while they do not change. The axes' box
    // with its background goes under the curves, the grids over it.
    m_curveLayer = m_plot->layer(QStringLiteral("main"));
    const QList<QCPAxis *> axes = m_plot->axisRect()->axes();
    for (auto it = axes.rbegin(); it != axes.rend(); ++it)
        moveToLayer((*it)->grid(), m_curveLayer, true);
    moveToLayer(m_plot->axisRect(), m_curveLayer, true);
    moveToLayer(m_plot->xAxis, m_curveLayer, false);
    // The value axes added beside the first two were made on the current
    // layer, the curves' one: they go with the others, onto the cached layer.
    if (QCPLayer *fixed = m_plot->layer(QStringLiteral("axes")))
        for (QCPAxis *axis : m_valueAxes)
            if (axis->layer() != fixed) moveToLayer(axis, fixed, false);
    m_curveLayer->setMode(QCPLayer::lmBuffered);
    // Nothing of the chart's is drawn over the legend: the top layer shares
    // the cached layers' buffer rather than having one to copy of its own.
    if (QCPLayer *overlay = m_plot->layer(QStringLiteral("overlay")))
        overlay->setMode(QCPLayer::lmLogical);
    // The layers under it are empty now; each would cost a buffer to paint.
    for (const char *name : {"grid", "background"})
        if (QCPLayer *layer = m_plot->layer(QString::fromLatin1(name));
            layer && layer->children().isEmpty())
            m_plot->removeLayer(layer);
    connect(m_plot, &QCustomPlot::afterReplot, this, [this] {
        m_drawnLook = fixedLook();
        emit repainted();
    });
}

std::vector<double> PlotChart::fixedLook() const
{
    std::vector<double> look;
    for (const QCPAxis *axis : m_valueAxes)
        look.insert(look.end(),
                    {axis->range().lower, axis->range().upper, static_cast<double>(axis->visible()),
                     static_cast<double>(axis->scaleType())});
    const QCPLegend *legend = m_plot->legend;
    look.insert(look.end(),
                {static_cast<double>(m_plot->width()), static_cast<double>(m_plot->height()),
                 static_cast<double>(legend->visible()), static_cast<double>(legend->itemCount()),
                 static_cast<double>(m_lookRevision)});
    return look;
}

void PlotChart::applySettings(const ChartSettings &settings)
{
    noteLookChange();
    m_settings = settings;
    m_toolBar->setVisible(settings.toolbarVisible);
    applyTitle();

    QCPAxis *time = m_plot->xAxis;
    if (auto ticker = time->ticker().dynamicCast<QCPAxisTickerDateTime>())
        ticker->setDateTimeFormat(settings.timeFormat);

    for (int i = 0; i < kChannelCount; ++i)
        applyValueAxis(m_valueAxes[static_cast<size_t>(i)],
                       settings.valueAxes[static_cast<size_t>(i)]);

    for (int i = 0; i < kChannelCount; ++i) {
        const auto index = static_cast<size_t>(i);
        const ChartChannelSettings &c = settings.channels[index];
        QCPGraph *graph = m_channels[index];
        graph->setObjectName(c.name);
        graph->setName(c.title);
        graph->setValueAxis(m_valueAxes[static_cast<size_t>(c.valueAxis - 1)]);
        graph->setVisible(c.visible);
    }
    m_plot->legend->setVisible(settings.legendVisible);
    applyColours(false);
    rebuildLegend();

    m_timeSpan = settings.timeSpanSeconds;
    startFollowing();
    const QCPRange shown = time->range();
    time->setRange(shown.upper - m_timeSpan, shown.upper);
    noteChange();
}

void PlotChart::applyColours(bool onPaper)
{
    noteLookChange();
    const ChartSettings &settings = m_settings;
    const QColor background = onPaper ? QColor(Qt::white) : qColor(settings.background);
    const QColor foreground = onPaper ? QColor(Qt::black) : qColor(settings.foreground);
    m_plot->setBackground(background);
    m_plot->axisRect()->setBackground(background);
    m_title->setTextColor(foreground);

    const auto paintAxis = [](QCPAxis *axis, const QColor &colour) {
        const QPen pen(colour, 0);
        axis->setBasePen(pen);
        axis->setTickPen(pen);
        axis->setSubTickPen(pen);
        axis->setTickLabelColor(colour);
        axis->setLabelColor(colour);
    };
    paintAxis(m_plot->xAxis, foreground);
    for (size_t i = 0; i < m_valueAxes.size(); ++i)
        paintAxis(m_valueAxes[i], shown(qColor(settings.valueAxes[i].color), onPaper));

    const QPen gridPen(onPaper ? QColor(200, 200, 200) : qColor(settings.grid), 0, Qt::DotLine);
    m_plot->xAxis->grid()->setPen(gridPen);
    m_valueAxes[0]->grid()->setPen(gridPen);

    for (size_t i = 0; i < m_channels.size(); ++i) {
        const std::optional<ChartColor> &colour = settings.channels[i].color;
        m_channels[i]->setPen(
            QPen(shown(colour ? qColor(*colour) : m_kitPens[i].color(), onPaper), 0));
    }

    QCPLegend *legend = m_plot->legend;
    legend->setTextColor(foreground);
    legend->setBrush(background);
    QColor legendFrame = foreground;
    legendFrame.setAlpha(110);
    legend->setBorderPen(QPen(legendFrame, 0));
    m_annotations->setOnPaper(onPaper);
}

void PlotChart::applyValueAxis(QCPAxis *axis, const ChartValueAxisSettings &s)
{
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
    noteLookChange();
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
    // Nothing of the run before stays: its labels and its time axis go.
    m_annotations->clear();
    m_recordingName.clear();
    m_timeSpan = m_settings.timeSpanSeconds;
    const double now = nowInSeconds();
    m_plot->xAxis->setRange(now - m_timeSpan, now);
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
    m_changed = true;
    if (!m_repaintTimer.isActive()) m_repaintTimer.start();
}

void PlotChart::noteData()
{
    if (m_ownerDrawsData)
        m_changed = true;
    else
        noteChange();
}

void PlotChart::repaintTimeout()
{
    if (!isVisible()) return;  // showEvent repaints what changed meanwhile
    if (m_changed) drawChanges(false);
}

void PlotChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    noteChange();
}

void PlotChart::replotNow()
{
    m_repaintTimer.stop();
    drawChanges(true);
}

void PlotChart::drawIfChanged()
{
    m_repaintTimer.stop();
    if (m_changed) drawChanges(false);
}

void PlotChart::drawChanges(bool immediate)
{
    m_changed = false;
    updateRanges();
    if (fixedLook() != m_drawnLook || (m_plot->*(&PlotAccess::hasInvalidatedPaintBuffers))()) {
        // The value axes, the legend or the size changed, or a buffer was
        // dropped (a resize): all is drawn anew (and updateRanges runs once
        // more, finding nothing to change).
        m_plot->replot(immediate ? QCustomPlot::rpImmediateRefresh : QCustomPlot::rpQueuedRefresh);
        return;
    }
    // Only the points and the time axis moved: the time axis's ticks, then
    // the curves' layer, which is copied onto the widget only where it
    // draws (the curves' box and the time axis under it); the value axes
    // and the legend around it stay as they are on the screen.
    (m_plot->xAxis->*(&AxisAccess::setupTickVectors))();
    const QRect box = m_plot->axisRect()->rect().adjusted(-1, -1, 1, 1);
    QRegion drawn(box);
    drawn += QRect(0, box.bottom(), m_plot->width(), m_plot->height() - box.bottom());
    if (!static_cast<ChartPlot *>(m_plot)->replotLayer(m_curveLayer, drawn, immediate)) {
        m_plot->replot(immediate ? QCustomPlot::rpImmediateRefresh : QCustomPlot::rpQueuedRefresh);
        return;
    }
    emit repainted();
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
    const ChartValueAxisSettings &s = m_settings.valueAxes[static_cast<size_t>(axisIndex)];
    if (low == high) {
        // A single level has no range of its own: the start range, widened
        // to take it in.
        low = std::min(low, s.minimum);
        high = std::max(high, s.minimum + s.span);
    }
    // Never narrower than the least span, around the middle of the data, so
    // that a steady reading is a calm line rather than its noise magnified;
    // data that does not go below 0 keeps the axis from going below 0.
    if (logarithmic && low > 0 && std::log10(high / low) < s.leastSpan) {
        const double middle = std::sqrt(low * high);
        const double half = std::pow(10.0, s.leastSpan / 2);
        low = middle / half;
        high = middle * half;
    } else if (!logarithmic && high - low < s.leastSpan) {
        const double dataLow = low;
        const double middle = (low + high) / 2;
        low = middle - s.leastSpan / 2;
        high = middle + s.leastSpan / 2;
        if (dataLow >= 0 && low < 0) {
            high -= low;
            low = 0;
        }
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
