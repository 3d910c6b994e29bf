#include "components/plot/DatedChart.h"

#include "components/plot/ChartTickers.h"

#include <qcustomplot.h>

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDaySeconds = 24 * 3600.0;

// Dates are points in time of a day each: ticks stand on whole days only,
// so no date is labelled twice. While there are few dates the ticks are
// those dates; otherwise every n-th day, n a round count of days that
// keeps about tickCount() ticks.
class DayTicker : public ZoneOnceDateTimeTicker {
public:
    static constexpr int kMaxDateTicks = 4;

    /// The dates of the points, as dayTime() values.
    void setDates(std::vector<double> dates)
    {
        std::sort(dates.begin(), dates.end());
        dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
        m_dates = std::move(dates);
    }

protected:
    double getTickStep(const QCPRange &range) override
    {
        static constexpr int kRoundDays[] = {1, 2, 3, 5, 7, 10, 14, 21, 30, 60, 91, 182, 365};
        const double days = range.size() / kDaySeconds / std::max(1, tickCount());
        for (const int round : kRoundDays)
            if (days <= round) return round * kDaySeconds;
        return std::ceil(days / 365) * 365 * kDaySeconds;
    }

    int getSubTickCount(double) override { return 0; }

    QVector<double> createTickVector(double tickStep, const QCPRange &range) override
    {
        QVector<double> ticks;
        if (!m_dates.empty() && m_dates.size() <= size_t(kMaxDateTicks)) {
            for (const double date : m_dates)
                if (range.contains(date)) ticks.append(date);
            return ticks;
        }
        // Multiples of the step from the epoch's first day: whole days.
        const double first = std::ceil(range.lower / tickStep) * tickStep;
        for (double t = first; t <= range.upper; t += tickStep) ticks.append(t);
        return ticks;
    }

private:
    std::vector<double> m_dates;
};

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

// The value range of @p graph with a little room above and below; never
// below 0 for values that are not. An axis without points shows no
// numbers.
void fitValueAxis(QCPGraph *graph)
{
    bool found = false;
    QCPRange range = graph->getValueRange(found);
    graph->valueAxis()->setTickLabels(found);
    if (!found) range = QCPRange(0, 1);
    const double room = std::max(range.size() * 0.1, std::max(0.5, std::fabs(range.upper) * 0.05));
    const double lower = range.lower >= 0 ? std::max(0.0, range.lower - room) : range.lower - room;
    graph->valueAxis()->setRange(lower, range.upper + room);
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

    auto ticker = QSharedPointer<DayTicker>::create();
    m_ticker = ticker.get();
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

    std::vector<double> dates;
    for (const Series *series : {&left, &right})
        for (const Point &p : series->points) dates.push_back(p.time);
    static_cast<DayTicker *>(m_ticker)->setDates(std::move(dates));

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
    fitTickCounts();
    m_plot->replot();
}

void DatedChart::showEmptyState(bool empty)
{
    // Without points the axes have nothing to say (their dates would be
    // 1970): no tick labels, only the text that says why. A value axis
    // shows numbers only while its series has points (fitValueAxis).
    if (empty)
        for (QCPAxis *axis : {m_plot->yAxis, m_plot->yAxis2}) axis->setTickLabels(false);
    m_plot->xAxis->setTickLabels(!empty);
    m_emptyText->setVisible(empty);
}

void DatedChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTickCounts();
}

void DatedChart::fitTickCounts()
{
    // The value axes get a tick for about every 3 lines of their labels'
    // height, so that their numbers stay apart in a short chart; the date
    // axis one for about every 6 characters of its slanted labels.
    const QFontMetrics metrics(m_plot->yAxis->tickLabelFont());
    const int valueHeight = std::max(0, height() - 5 * metrics.height());
    for (QCPAxis *axis : {m_plot->yAxis, m_plot->yAxis2})
        axis->ticker()->setTickCount(std::clamp(valueHeight / (3 * metrics.height()), 2, 5));
    m_ticker->setTickCount(std::clamp(width() / (6 * metrics.averageCharWidth() * 2), 2, 6));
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
