#include "components/plot/DatedChart.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kDaySeconds = 24 * 3600.0;

void setPoints(QCPGraph *graph, const DatedChart::Series &series, int widthPixels)
{
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(series.points.size()));
    for (const DatedChart::Point &p : series.points) data.append({p.time, p.value});
    // Points arrive in date order; equal dates keep their order.
    graph->data()->set(data, true);
    graph->setName(series.name);
    graph->setPen(QPen(series.colour, 1.5));
    // A dot per fill while they stand apart; beyond one per 6 pixels they
    // would merge into a thick line and cost most of the drawing.
    const bool dots = static_cast<qsizetype>(series.points.size()) * 6 <= widthPixels;
    graph->setScatterStyle(dots ? QCPScatterStyle(QCPScatterStyle::ssDisc, series.colour, 4)
                                : QCPScatterStyle(QCPScatterStyle::ssNone));
    // Smoothing a line that crosses every pixel column many times shows
    // nothing more and costs several times as much.
    graph->setAntialiased(dots);
    graph->valueAxis()->setLabel(series.unit);
    graph->valueAxis()->setLabelColor(series.colour);
}

// The value range of @p graph with a little room above and below.
void fitValueAxis(QCPGraph *graph)
{
    bool found = false;
    QCPRange range = graph->getValueRange(found);
    if (!found) range = QCPRange(0, 1);
    const double room = std::max(range.size() * 0.1, 0.5);
    graph->valueAxis()->setRange(range.lower - room, range.upper + room);
}

// @p text broken into lines no wider than @p width: Chinese text may break
// between any two characters.
QString wrapped(const QString &text, const QFontMetrics &metrics, int width)
{
    // As many lines as needed, of about equal length.
    const int full = metrics.horizontalAdvance(text);
    const int lines = (full + width - 1) / std::max(1, width);
    if (lines > 1) width = std::min(width, full / lines + metrics.horizontalAdvance(QChar(0x6C49)));
    QString result, line;
    for (const QChar c : text) {
        if (!line.isEmpty() && metrics.horizontalAdvance(line + c) > width) {
            result += line + QLatin1Char('\n');
            line.clear();
        }
        line += c;
    }
    return result + line;
}

}  // namespace

DatedChart::DatedChart(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_plot = new QCustomPlot(this);
    layout->addWidget(m_plot);

    auto ticker = QSharedPointer<QCPAxisTickerDateTime>::create();
    ticker->setDateTimeFormat(QStringLiteral("yy-MM-dd"));
    ticker->setTickCount(4);
    ticker->setDateTimeSpec(Qt::UTC);  // points stand at dayTime(), whole days from the epoch
    m_plot->xAxis->setTicker(ticker);
    // Slanted dates stay apart however narrow the chart is.
    m_plot->xAxis->setTickLabelRotation(-35);
    m_plot->yAxis2->setVisible(true);
    m_left = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis);
    m_right = m_plot->addGraph(m_plot->xAxis, m_plot->yAxis2);

    // The legend in a row of its own above the data, so it hides no point.
    m_plot->legend->setVisible(true);
    m_plot->axisRect()->insetLayout()->take(m_plot->legend);
    m_plot->plotLayout()->insertRow(0);
    m_plot->plotLayout()->addElement(0, 0, m_plot->legend);
    m_plot->plotLayout()->setRowStretchFactor(0, 0.001);
    m_plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    m_plot->legend->setBorderPen(Qt::NoPen);

    m_emptyText = new QCPItemText(m_plot);
    // Centred in the whole chart: an empty chart shows no tick labels, and
    // the text may use their room.
    m_emptyText->position->setType(QCPItemPosition::ptViewportRatio);
    m_emptyText->position->setCoords(0.5, 0.5);
    m_emptyText->setPositionAlignment(Qt::AlignCenter);
    m_emptyText->setColor(Qt::darkGray);
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis, m_plot->yAxis2}) {
        axis->setTickLabelFont(small);
        axis->setLabelFont(small);
    }
    m_plot->legend->setFont(small);
    m_plot->setNoAntialiasingOnDrag(true);
    connect(m_plot, &QCustomPlot::afterLayout, this, &DatedChart::wrapEmptyText);
}

bool DatedChart::showsEmptyText() const
{
    return m_emptyText->visible();
}

QCPGraph *DatedChart::graph(int index) const
{
    return index == 0 ? m_left : index == 1 ? m_right : nullptr;
}

void DatedChart::setSeries(const Series &left, const Series &right, const QString &emptyText)
{
    const int width = std::max(m_plot->axisRect()->width(), m_plot->width());
    setPoints(m_left, left, width);
    setPoints(m_right, right, width);
    fitValueAxis(m_left);
    fitValueAxis(m_right);

    bool found = false;
    QCPRange span = m_plot->xAxis->range();
    QCPRange leftSpan = m_left->getKeyRange(found);
    bool any = found;
    if (found) span = leftSpan;
    const QCPRange rightSpan = m_right->getKeyRange(found);
    if (found)
        span = any ? QCPRange(std::min(span.lower, rightSpan.lower),
                              std::max(span.upper, rightSpan.upper))
                   : rightSpan;
    any = any || found;
    // A day either side, so that a single date still has a width.
    if (any) m_plot->xAxis->setRange(span.lower - kDaySeconds, span.upper + kDaySeconds);

    m_emptyMessage = emptyText;
    showEmptyState(!any);
    m_plot->replot();
}

void DatedChart::showEmptyState(bool empty)
{
    // Without points the axes have nothing to say (their dates would be
    // 1970): no tick labels, only the text that says why.
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis, m_plot->yAxis2})
        axis->setTickLabels(!empty);
    m_emptyText->setVisible(empty);
}

void DatedChart::wrapEmptyText()
{
    // The text stands inside the axes' rectangle, known once the chart is
    // laid out for drawing: it is broken to fit just before it is drawn.
    if (!m_emptyText->visible()) return;
    m_emptyText->setText(wrapped(m_emptyMessage, QFontMetrics(m_emptyText->font()),
                                 std::max(40, m_plot->axisRect()->width() - 8)));
}

QString DatedChart::shownEmptyText() const
{
    return m_emptyText->text();
}
