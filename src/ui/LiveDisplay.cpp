#include "ui/LiveDisplay.h"

#include "acquisition/LiveSession.h"
#include "common/UserOptions.h"
#include "components/plot/ChartAnnotations.h"
#include "components/plot/ChartChannels.h"
#include "components/plot/PlotChart.h"
#include "frame/FrameText.h"
#include "frame/TripReading.h"
#include "ui/MainWindowControls.h"
#include "ui/ReceiveTextView.h"
#include "ui/instruments/ValueDisplay.h"

#include <QDir>

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kDisplayTickMs = 40;
constexpr int kLiveChannels = 4;  // speed, engine speed, pulse, consumption
const QColor kAnnotationColour(192, 192, 192);
constexpr double kAnnotationY = 111.0;

}  // namespace

LiveDisplay::LiveDisplay(const ProgramFiles &files, const UserOptions &options,
                         LiveSession &session, MainWindowControls &controls, QObject *parent)
    : QObject(parent), m_files(files), m_options(options), m_session(session), m_c(controls)
{
    m_displayTick.setSingleShot(true);
    m_displayTick.setInterval(kDisplayTickMs);
    connect(&m_displayTick, &QTimer::timeout, this, &LiveDisplay::flush);
}

void LiveDisplay::appendReceiveLine(std::string_view frameText)
{
    m_receiveText.appendLine(frameText);
    scheduleFlush();
}

void LiveDisplay::publishReading(const TripReading &reading)
{
    // The fault code is published before the distance field is set.
    m_readingDistance = reading.distance;
    publishValues(m_fields, reading, *this);
    placeReading(reading, *this, m_options.standardViewActive());
    m_unformatted = reading;
    // The trip summary counts this reading too, so that it ends on the last
    // frame, as the trip report does.
    const TripStart &start = m_session.tripStart();
    refreshTripSummary(m_trip, m_fields.distanceShown, m_fields.fuelShown, start.distance,
                       start.fuel);
    scheduleFlush();
}

QDateTime LiveDisplay::readingTime() const
{
    if (!m_pointTime) return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(*m_pointTime * 1000)));
}

void LiveDisplay::faultCodeChanged(const QString &code)
{
    emit faultCodeFieldChanged(code);
}

void LiveDisplay::appendCurvePoint(int channel, double value)
{
    QCPGraph *graph = m_c.iPlotX1->channel(channel - 1);
    if (!graph) return;
    if (m_pointTime)
        PlotChart::appendPoint(graph, *m_pointTime, value);
    else
        PlotChart::appendValue(graph, value);
}

void LiveDisplay::reserveForLines(qsizetype lines)
{
    m_receiveText.reserveLines(lines, kReceiveLineLength);
    const int points =
        static_cast<int>(std::clamp<qsizetype>(lines, 0, std::numeric_limits<int>::max() / 2));
    for (int k = 0; k < kLiveChannels; ++k)
        PlotChart::reservePoints(m_c.iPlotX1->channel(k), points);
}

void LiveDisplay::setGauge(int slot, double value)
{
    if (ValueDisplay *gauge = m_c.gauges[slot - 1]) gauge->setValue(value);
}

void LiveDisplay::resetCurvesAndFields()
{
    m_c.iPlotX1->clearCurves();
    // The labels of what was cleared go with it, so that a new recording's
    // labels do not mix with them: the newest label's handle reaches them.
    if (m_annotation.store) m_annotation.store->clear();
    m_annotation = {};
    m_c.iPlotX1->loadChartSettings(m_files.chartSettingsPath());
    const bool hadFaultCode = !m_fields.text(Field::FaultCode).isEmpty();
    m_unformatted.reset();
    m_fields.clear();
    m_receiveText.clear();
    m_trip = {};
    m_session.resetTrip();
    if (hadFaultCode) emit faultCodeFieldChanged(QString());
    flush();
}

void LiveDisplay::showChannel(int channel, bool shown)
{
    PlotChart::showAxis(m_c.iPlotX1->valueAxis(axisOfChannel(channel) - 1), shown);
    PlotChart::showChannel(m_c.iPlotX1->channel(channel - 1), shown);
}

void LiveDisplay::annotationTick()
{
    if (!m_pointTime) annotate();
}

void LiveDisplay::formatPendingFields() const
{
    if (!m_unformatted) return;
    formatFields(m_fields, *m_unformatted);
    m_unformatted.reset();
}

void LiveDisplay::annotate()
{
    formatPendingFields();
    const QString clock = m_fields.text(Field::Clock);
    if (clock.isEmpty()) return;
    QCPGraph *speed = m_c.iPlotX1->channel(0);
    if (!speed || PlotChart::pointCount(speed) == 0) return;  // nothing to anchor to

    m_annotation = m_c.iPlotX1->addAnnotation();
    const double x = PlotChart::pointTime(speed, PlotChart::pointCount(speed) - 1);
    PlotChart::setAnnotation(
        m_annotation, PlotChart::channelName(speed),
        clock + QStringLiteral("\r\n") + m_fields.text(Field::Distance) + QStringLiteral("km"), x,
        kAnnotationY, kAnnotationColour, true);
    scheduleFlush();  // the chart draws the label on the display tick
}

void LiveDisplay::showWholeRecording()
{
    m_c.iPlotX1->showWholeRecording();
}

void LiveDisplay::scheduleFlush()
{
    if (!m_displayTick.isActive()) m_displayTick.start();
}

void LiveDisplay::flush()
{
    m_displayTick.stop();
    // The curves and their annotations are drawn on the same tick as the
    // fields, and shown with them in the window's next paint, so that both
    // show the same frame (a replay's slices run between two ticks); a tick
    // with no new point leaves the chart as it is. A hidden chart waits for
    // its show event.
    if (m_c.iPlotX1->isVisible()) m_c.iPlotX1->drawIfChanged();
    m_c.编辑框_连续接收->refresh();
    // The instrument view hides the fields and the trip summary: they are
    // brought up to date when the standard view comes back.
    if (!m_options.standardViewActive()) return;
    formatPendingFields();
    if (m_shownRevision != m_fields.revision) {
        QLineEdit *const boxes[kFieldCount] = {
            m_c.编辑框_故障码,     m_c.编辑框_电瓶电压, m_c.编辑框_水温,     m_c.编辑框_转速,
            m_c.编辑框_点火提前角, m_c.编辑框_喷油脉宽, m_c.编辑框_瞬时油耗, m_c.编辑框_车速,
            m_c.编辑框_里程,       m_c.编辑框_总耗油量, m_c.编辑框_平均油耗, m_c.编辑框_时钟,
        };
        for (int i = 0; i < kFieldCount; ++i)
            if (boxes[i]->text() != m_fields.texts[i]) boxes[i]->setText(m_fields.texts[i]);
        if (m_c.标签_瞬时油耗2->text() != m_fields.consumptionUnit)
            m_c.标签_瞬时油耗2->setText(m_fields.consumptionUnit);
        m_shownRevision = m_fields.revision;
    }
    if (m_shownTrip != m_trip) {
        const TripSummaryLabels labels = tripSummaryLabels(m_trip);
        m_c.标签_本次行驶里程->setText(labels.distance);
        m_c.标签_本次行驶油量->setText(labels.fuel);
        m_c.标签_本次行驶平均油耗->setText(labels.average);
        m_shownTrip = m_trip;
    }
}
