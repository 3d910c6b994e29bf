#pragma once

#include "components/plot/ChartSettings.h"
#include "components/plot/PlotAnnotation.h"

#include <QPen>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class ChartAnnotations;
class QAction;
class QCPLayer;
class QCPLayoutGrid;
class QPainter;
class QRectF;
class QToolButton;
class QColor;
class QCPAxis;
class QCPGraph;
class QCPLayerable;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;
class QPrinter;
class QShowEvent;
class QToolBar;
class QWheelEvent;

/// A curve chart: four channels drawn against four value (Y) axes over one
/// date-time axis, with a legend and a toolbar holding a print preview. The
/// main window's live curves and both charts of the comparison window are
/// PlotCharts.
///
/// The chart owns its axes, curves and annotations; callers keep plain
/// handles (QCPAxis*, QCPGraph*, PlotAnnotation) and pass them to the static
/// operations below. Handles stay valid for the chart's life: a settings
/// reset reconfigures the same axes and curves.
///
/// Data and repaint are apart: appending a point never repaints; a
/// coalescing timer repaints once, at most kRepaintIntervalMs after a change
/// (a reading's four points make one repaint), and not while the chart is
/// hidden; with nothing new the chart costs nothing. Before every repaint the
/// value axes are set to the minimum and maximum of the data drawn against
/// them (never narrower than the axis's least span), and the time axis
/// scrolls so that the newest point stays in view (the chart follows).
/// Dragging or wheel-zooming the time axis away from the newest point stops
/// the scrolling, and a button above the curves says so; one click on it, or
/// bringing the view back over the newest point, follows again. A click that
/// moves nothing changes nothing.
///
/// The legend stands in a row of its own above the curves, so it never covers
/// them.
class PlotChart : public QWidget {
    Q_OBJECT

public:
    static constexpr int kChannelCount = 4;
    static constexpr int kRepaintIntervalMs = 40;

    explicit PlotChart(QWidget *parent = nullptr);
    ~PlotChart() override;

    QCustomPlot *plot() const { return m_plot; }
    QToolBar *toolBar() const { return m_toolBar; }
    /// The configuration the chart shows (the last one applied).
    const ChartSettings &settings() const { return m_settings; }

    /// Y axis 1..4 for @p index 0..3; nullptr for any other index.
    QCPAxis *valueAxis(int index) const;
    /// The time axis (X axis 1) for @p index 0; nullptr for any other index.
    QCPAxis *timeAxis(int index = 0) const;
    /// Channel 1..4 for @p index 0..3; nullptr for any other index.
    QCPGraph *channel(int index) const;

    /// Removes every point of every channel and every annotation. The value
    /// axes go back to the ranges the settings start them with, the time axis
    /// to the configured span ending now, following.
    void clearCurves();

    /// Reads the settings file at @p path over the built-in design and
    /// applies it. A missing or unreadable file applies the built-in design
    /// and returns false. Points are kept; the time axis returns to the
    /// configured span and follows the newest point again.
    bool loadChartSettings(const QString &path);
    void applySettings(const ChartSettings &settings);

    /// A new, empty, hidden text annotation owned by the chart.
    PlotAnnotation addAnnotation();
    /// The chart's annotations (what a repaint drew, and their count).
    const ChartAnnotations &annotations() const { return *m_annotations; }

    /// The time axis spans every point, oldest to newest (a replayed or
    /// loaded recording seen whole). The user zooms and drags from there.
    void showWholeRecording();
    /// Shows the whole recording, or, when it is shown whole already, the
    /// configured time span at its newest point. A double click on the
    /// curves does the same.
    void toggleWholeRecording();
    /// Adds the action "显示全部" (toggleWholeRecording) to the toolbar.
    QAction *addWholeRecordingAction();

    /// Sets the axis ranges and repaints at once (the timer's work, now).
    void replotNow();
    /// Draws what changed since the last repaint (the timer's work, now),
    /// the widget updated with the window's next paint; nothing when
    /// nothing changed.
    void drawIfChanged();
    /// Off by default. On, new points and annotations do not start the
    /// repaint timer: the owner draws them with drawIfChanged() on a tick of
    /// its own, so that each tick draws the chart once, together with what
    /// else it shows. Every other change (settings, shown channels, the
    /// user's zoom, showing the chart) still repaints on the timer.
    void setOwnerDrawsData(bool on) { m_ownerDrawsData = on; }

    /// True while the time axis keeps the newest point in view.
    bool isFollowing() const { return m_following; }
    /// Follows the newest point again, keeping the width now shown (the
    /// follow button's action).
    void followNewest();
    /// Whether the button that says the chart no longer follows is shown
    /// when it stops following (on by default; a chart of a finished
    /// recording has nothing new to follow).
    void setFollowButtonEnabled(bool enabled);

    /// The name of the recording the chart shows, printed in the page's
    /// heading; empty for live readings.
    void setRecordingName(const QString &name);
    /// The printed page's heading: the title, then a line with the
    /// recording's name, the date and the time span shown.
    QStringList printHeading() const;
    /// Draws the printed page into @p page of @p painter: the heading, then
    /// the chart on white filling the rest.
    void renderPage(QPainter &painter, const QRectF &page);
    /// Opens the modal print preview of the chart.
    void openPrintPreview();
    /// Draws the chart onto @p printer's page (the print preview's painter).
    void renderForPrint(QPrinter *printer);

    // Operations on handles. A null handle does nothing (queries answer 0,
    // an empty name, false).

    /// Adds one point: X the current date-time in seconds since the epoch
    /// (millisecond steps), as QCPAxisTickerDateTime reads it. No repaint.
    static void appendValue(QCPGraph *channel, double value);
    /// Adds one point at @p time (seconds since the epoch).
    static void appendPoint(QCPGraph *channel, double time, double value);
    /// Makes room for @p points more points, so that a long replay does
    /// not copy all the points each time the channel's storage doubles.
    static void reservePoints(QCPGraph *channel, int points);
    static int pointCount(const QCPGraph *channel);
    /// X of point @p index (0-based, in time order); 0 outside the points.
    static double pointTime(const QCPGraph *channel, int index);
    /// The channel's name ("Channel 1"), not the title shown in the legend.
    static QString channelName(const QCPGraph *channel);
    /// Shows or hides a Y axis.
    static void showAxis(QCPAxis *axis, bool visible);
    /// Shows or hides a channel: drawn, and listed in the legend.
    static void showChannel(QCPGraph *channel, bool visible);

    /// Writes every point of the channel as a curve file; false on failure.
    static bool saveCurve(const QCPGraph *channel, const QString &path);
    /// Reads a curve file into the channel. @p replace true: the channel's
    /// points are dropped first, so afterwards it holds exactly the file's
    /// points, and nothing when the file is missing, unreadable or not a
    /// curve file. @p replace false: the file's points are added to the ones
    /// the channel holds, and a failed read adds nothing. True when the file
    /// was read. Points whose time is not a finite number are passed over.
    static bool loadCurve(QCPGraph *channel, const QString &path, bool replace);

    /// Sets an annotation: @p text (CR LF, CR or LF break lines) in @p color
    /// at (@p x, @p y) in the data coordinates of the channel named
    /// @p anchorChannelName (its time and value axes); the text stands
    /// centred just above that point. The chart keeps the annotation when the
    /// caller drops its handle. When no channel of the chart has that name
    /// the annotation is left unchanged and false is returned.
    static bool setAnnotation(PlotAnnotation annotation, const QString &anchorChannelName,
                              const QString &text, double x, double y, const QColor &color,
                              bool visible);

    /// The PlotChart that owns @p object, or nullptr.
    static PlotChart *chartOf(const QCPLayerable *object);

signals:
    /// The chart was drawn: whole, or only its curves' layer.
    void repainted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Running extremes of a channel's points, kept as points arrive so that
    // following the data never walks the whole history.
    struct ChannelExtremes {
        double minimum = std::numeric_limits<double>::infinity();
        double maximum = -std::numeric_limits<double>::infinity();
        double minimumPositive = std::numeric_limits<double>::infinity();
        double newestTime = -std::numeric_limits<double>::infinity();
        double oldestTime = std::numeric_limits<double>::infinity();

        void include(double time, double value);
    };

    void buildPlot();
    void buildFollowButton();
    void placeFollowButton();
    void applyColours(bool onPaper);
    void applyValueAxis(QCPAxis *axis, const ChartValueAxisSettings &s);
    void applyTitle();
    void rebuildLegend();
    int channelIndex(const QCPGraph *graph) const;
    void recountExtremes(int index);
    void noteChange();
    /// New points or annotations: drawn on the owner's tick when it draws them.
    void noteData();
    /// The cached layers no longer show the chart: the next repaint is whole.
    void noteLookChange() { ++m_lookRevision; }
    void repaintTimeout();
    /// Sets the ranges and redraws what they and the points changed: the
    /// curves' layer alone while the cached layers still hold what they
    /// show, else the whole chart. @p immediate paints before returning.
    void drawChanges(bool immediate);
    void placeOnLayers();
    /// What the cached layers show, as numbers to compare.
    std::vector<double> fixedLook() const;
    void updateRanges();
    void updateValueAxisRange(int axisIndex);
    double newestTime() const;
    double oldestTime() const;
    void startFollowing();
    void mousePressedOnPlot(QMouseEvent *event);
    void mouseReleasedOnPlot();
    void wheelOnPlot(QWheelEvent *event);
    void doubleClickOnPlot(QMouseEvent *event);

    QToolBar *m_toolBar = nullptr;
    QAction *m_printPreviewAction = nullptr;
    QCustomPlot *m_plot = nullptr;
    QCPTextElement *m_title = nullptr;
    QCPLayoutGrid *m_legendRow = nullptr;
    QToolButton *m_followButton = nullptr;
    bool m_followButtonEnabled = true;
    QString m_recordingName;
    std::array<QCPAxis *, kChannelCount> m_valueAxes{};
    std::array<QCPGraph *, kChannelCount> m_channels{};
    ChartAnnotations *m_annotations = nullptr;
    std::array<QPen, kChannelCount> m_kitPens;
    std::array<ChannelExtremes, kChannelCount> m_extremes;
    ChartSettings m_settings;

    QCPLayer *m_curveLayer = nullptr;
    std::uint64_t m_lookRevision = 0;
    std::vector<double> m_drawnLook;  // fixedLook() at the last whole repaint

    QTimer m_repaintTimer;
    bool m_changed = false;  // something to draw since the last repaint
    bool m_ownerDrawsData = false;
    bool m_following = true;
    bool m_dragging = false;
    double m_pressLower = 0;  // the time axis's range when a drag began
    double m_pressUpper = 0;
    double m_timeSpan = 0;
};
