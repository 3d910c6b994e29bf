#pragma once

#include "common/ProgramFiles.h"
#include "frame/FrameInput.h"
#include "frame/ReplayPace.h"
#include "frame/TripReport.h"
#include "recording/ReplayTimeline.h"

#include <QDateTime>
#include <QObject>

#include <string_view>

class DataFileReader;
class DialogService;
class DataPageView;
class LiveViews;
struct FileDialogRequest;

/// Plays a data file back through the decoder, line by line, exactly as
/// received frames: each line is appended to the receive text and decoded.
/// Lines go as fast as the decoder runs, in slices of a few milliseconds
/// between which the event loop runs: the window repaints, and a click on
/// the stop button takes effect after the line in progress.
///
/// The curve points and the chart's annotations follow the recording's own
/// timeline (frame n at the recording's start plus n frame intervals of the
/// chosen baud rate; the start from the trip computer's clock in the first
/// frame, on the day the file's name or date gives); when the replay ends
/// the chart shows it whole. The
/// replay goes as fast as it can, or at the recording's real rate, or 4 or
/// 16 times faster, and can be paused; a stop works at every speed.
class HistoryReplay : public QObject, public FrameSource {
    Q_OBJECT

public:
    HistoryReplay(const ProgramFiles &files, FrameInput &session, DataFileReader &reader,
                  LiveViews &live, DataPageView &view, DialogService &dialogs,
                  FileDialogRequest &dataFileDialog, QObject *parent = nullptr);

    /// Refused while the port receives. Otherwise a reading still running
    /// (a replay or a list load) ends first; then the user is asked, as
    /// need be, and a file chosen.
    void replayHistoryFile();
    /// Ends a running replay after its current line (the user's stop: its
    /// trip report follows).
    void stopReplay();
    /// Holds a running replay for a command that works on what it has shown
    /// so far (a save): paused, so that it can go on when the command is
    /// cancelled. False when no replay runs.
    bool holdForCommand();
    /// Another source takes the live session: a running replay ends
    /// quietly, without its trip report.
    void stopFeeding() override;
    bool isRunning() const { return m_running; }

    /// The speed of the running replay from its current line on, and of
    /// the replays that follow.
    void setSpeed(ReplaySpeed speed);
    ReplaySpeed speed() const { return m_pace.speed(); }
    /// Holds the running replay after its current line, or lets it go on.
    /// A replay that starts or ends is not paused.
    void setPaused(bool paused);
    bool isPaused() const { return m_pace.isPaused(); }

    /// The trip report of the lines replayed last, gathered as they were
    /// read: the report at the replay's end costs no pass over a day.
    const TripReportBuilder &tripReport() const { return m_tripReport; }
    /// How far the replay last ended got when the user stopped it or a read
    /// failed (the status bar's text); empty when it read its file through.
    const QString &incompleteNote() const { return m_incompleteNote; }

signals:
    /// The replay came to its file's end (or an invalid line) or the user
    /// stopped it: its trip report is due. A replay that another command
    /// ends (a save, a reception, a list load, a new replay) ends quietly.
    void finished();
    /// The replay was paused or resumed, by the user or by a command.
    void pausedChanged(bool paused);

private:
    const ProgramFiles m_files;
    FrameInput &m_session;
    DataFileReader &m_reader;
    LiveViews &m_live;
    DataPageView &m_view;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    void startTimeline(std::string_view firstLine);

    bool m_running = false;
    bool m_stoppedByUser = false;
    QDateTime m_savedAt;  // when the recording was saved, by its name or its file
    ReplayTimeline m_timeline;
    ReplayPace m_pace;
    qint64 m_frame = 0;  // the number of the next frame on the timeline
    TripReportBuilder m_tripReport;
    QString m_incompleteNote;
};
