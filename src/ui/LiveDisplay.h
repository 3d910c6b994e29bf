#pragma once

#include "acquisition/LiveFields.h"
#include "acquisition/Publication.h"
#include "acquisition/TripSummary.h"
#include "common/ProgramFiles.h"
#include "components/plot/PlotAnnotation.h"
#include "frame/LiveViews.h"
#include "frame/ReceiveText.h"
#include "frame/TripReading.h"
#include "ui/ReadingPlacement.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <optional>

class LiveSession;
struct MainWindowControls;
class UserOptions;

/// The live side of the main window: receives lines and readings from the
/// frame pipeline (live or replayed), keeps the receive text, the fields and
/// the trip summary, feeds curves and gauges, and owns the live chart's
/// reset, handles, channel boxes and annotations.
///
/// Every frame is decoded and stored, but the edit boxes, labels and the
/// receive view are refreshed on a display tick (at most every 40 ms), so a
/// replay at full speed does not repaint per line; the live chart is drawn
/// on the same tick, so fields and curves show the same frame. The trip
/// summary is kept as numbers, up to the last reading, and written into its
/// labels only then.
class LiveDisplay : public QObject,
                    public LiveViews,
                    public PublicationTarget,
                    public ReadingPlacementTarget {
    Q_OBJECT

public:
    LiveDisplay(const ProgramFiles &files, const UserOptions &options, LiveSession &session,
                MainWindowControls &controls, QObject *parent = nullptr);

    void appendReceiveLine(std::string_view frameText) override;
    void publishReading(const TripReading &reading) override;

    void faultCodeChanged(const QString &code) override;
    void appendCurvePoint(int channel, double value) override;
    void setGauge(int slot, double value) override;

    void resetCurvesAndFields() override;
    /// A channel check box was clicked (channel 1-4).
    void showChannel(int channel, bool shown);
    /// The annotation timer: labels the chart unless the points follow a
    /// replay's timeline, which places its own annotations.
    void annotationTick();

    void setPointTime(std::optional<double> seconds) override { m_pointTime = seconds; }
    void annotate() override;
    void showWholeRecording() override;

    void reserveForLines(qsizetype lines) override;
    /// Copies fields, labels and receive text to the window now.
    void flush() override;

    const ReceiveText &receiveText() const override { return m_receiveText; }
    /// The fields' texts up to the last reading.
    const LiveFields &fields() const
    {
        formatPendingFields();
        return m_fields;
    }
    /// The trip labels' texts as they show once the window is refreshed.
    TripSummaryLabels tripLabels() const { return tripSummaryLabels(m_trip); }
    /// The distance counter of the reading being published (or last
    /// published): what the fault history keeps as the odometer reading of
    /// a code that arrives with that reading.
    double readingDistance() const { return m_readingDistance; }
    /// The newest annotation of the live chart; empty after a reset.
    const PlotAnnotation &lastAnnotation() const { return m_annotation; }
    /// When the reading being published was taken: a replay's own time on
    /// the recording's timeline, else now.
    QDateTime readingTime() const;

signals:
    /// The fault-code field changed to @p code.
    void faultCodeFieldChanged(const QString &code);

private:
    void scheduleFlush();
    /// Writes the texts of the last reading into the fields, once.
    void formatPendingFields() const;

    const ProgramFiles m_files;
    const UserOptions &m_options;
    LiveSession &m_session;
    MainWindowControls &m_c;
    ReceiveText m_receiveText;
    // The texts are written from the last reading only when they are needed
    // (the display tick, an annotation), not at every reading.
    mutable LiveFields m_fields;
    mutable std::optional<TripReading> m_unformatted;
    TripSummary m_trip;
    std::optional<TripSummary> m_shownTrip;  // what the labels show, once written
    std::optional<double> m_pointTime;       // the time of the next curve points (a replay)
    double m_readingDistance = 0;
    PlotAnnotation m_annotation;
    std::uint64_t m_shownRevision = ~std::uint64_t{0};
    QTimer m_displayTick;
};
