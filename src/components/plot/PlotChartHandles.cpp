// The chart operations the rest of the program calls with the handles it
// keeps (QCPGraph*, QCPAxis*, PlotAnnotation). Each finds the PlotChart that
// owns the handle, so that the running extremes, the legend and the repaint
// timer stay in step with the data.
#include "components/plot/PlotChart.h"

#include "components/plot/ChartAnnotations.h"
#include "components/plot/CurveFile.h"

#include <qcustomplot.h>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <string>

PlotChart *PlotChart::chartOf(const QCPLayerable *object)
{
    if (!object || !object->parentPlot()) return nullptr;
    return qobject_cast<PlotChart *>(object->parentPlot()->parentWidget());
}

void PlotChart::appendValue(QCPGraph *channel, double value)
{
    if (!channel) return;
    appendPoint(channel, static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0, value);
}

void PlotChart::appendPoint(QCPGraph *channel, double time, double value)
{
    if (!channel) return;
    channel->addData(time, value);
    PlotChart *chart = chartOf(channel);
    if (!chart) return;
    const int index = chart->channelIndex(channel);
    if (index >= 0) chart->m_extremes[static_cast<size_t>(index)].include(time, value);
    chart->noteData();
}

namespace {
// QCPDataContainer keeps its points in a protected vector and has no way to
// reserve room at the end. A pointer to that member, formed inside a class
// derived from the container, reaches it on any container.
struct GraphDataStorage : QCPGraphDataContainer {
    static QVector<QCPGraphData> &of(QCPGraphDataContainer &data)
    {
        return data.*(&GraphDataStorage::mData);
    }
};
}  // namespace

void PlotChart::reservePoints(QCPGraph *channel, int points)
{
    if (!channel || points <= 0) return;
    QVector<QCPGraphData> &storage = GraphDataStorage::of(*channel->data());
    storage.reserve(storage.size() + points);
}

int PlotChart::pointCount(const QCPGraph *channel)
{
    return channel ? channel->dataCount() : 0;
}

double PlotChart::pointTime(const QCPGraph *channel, int index)
{
    if (!channel || index < 0 || index >= channel->dataCount()) return 0;
    return channel->data()->at(index)->key;
}

QString PlotChart::channelName(const QCPGraph *channel)
{
    return channel ? channel->objectName() : QString();
}

void PlotChart::showAxis(QCPAxis *axis, bool visible)
{
    if (!axis) return;
    axis->setVisible(visible);
    if (PlotChart *chart = chartOf(axis))
        chart->noteChange();
    else if (axis->parentPlot())
        axis->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void PlotChart::showChannel(QCPGraph *channel, bool visible)
{
    if (!channel) return;
    channel->setVisible(visible);
    if (PlotChart *chart = chartOf(channel)) {
        chart->rebuildLegend();
        chart->noteChange();
        return;
    }
    if (visible)
        channel->addToLegend();
    else
        channel->removeFromLegend();
    if (channel->parentPlot()) channel->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

bool PlotChart::saveCurve(const QCPGraph *channel, const QString &path)
{
    if (!channel) return false;
    const QCPGraphDataContainer &data = *channel->data();
    std::string text;
    text.reserve(static_cast<size_t>(data.size()) * 26);
    for (auto it = data.constBegin(); it != data.constEnd(); ++it)
        appendCurveLine(text, it->key, it->value);
    return writeCurveText(path, text);
}

bool PlotChart::loadCurve(QCPGraph *channel, const QString &path, bool replace)
{
    if (!channel) return false;
    const CurveFileContent content = readCurveFile(path);
    const bool read = content.status == CurveFileStatus::Ok;
    if (replace) channel->data()->clear();
    if (read) {
        QVector<QCPGraphData> points;
        points.reserve(static_cast<qsizetype>(content.points.size()));
        // A point without a real time has no place on the time axis (and
        // would upset the sorting).
        for (const CurvePoint &p : content.points)
            if (std::isfinite(p.x)) points.append(QCPGraphData(p.x, p.y));
        const bool sorted = std::is_sorted(
            points.cbegin(), points.cend(),
            [](const QCPGraphData &a, const QCPGraphData &b) { return a.key < b.key; });
        if (replace)
            channel->data()->set(points, sorted);
        else
            channel->data()->add(points, sorted);
    }

    PlotChart *chart = chartOf(channel);
    if (!chart) {
        if (channel->parentPlot()) channel->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
        return read;
    }
    const int index = chart->channelIndex(channel);
    if (index >= 0) chart->recountExtremes(index);
    chart->startFollowing();
    chart->noteChange();
    return read;
}

bool PlotChart::setAnnotation(PlotAnnotation annotation, const QString &anchorChannelName,
                              const QString &text, double x, double y, const QColor &color,
                              bool visible)
{
    if (!annotation || !annotation.store->contains(annotation.id)) return false;
    PlotChart *chart = chartOf(annotation.store);
    if (!chart) return false;
    const auto anchor =
        std::find_if(chart->m_channels.begin(), chart->m_channels.end(),
                     [&](const QCPGraph *c) { return c->objectName() == anchorChannelName; });
    if (anchor == chart->m_channels.end()) return false;

    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    annotation.store->set(annotation.id, (*anchor)->valueAxis(), lines, x, y, color, visible);
    chart->noteData();
    return true;
}
