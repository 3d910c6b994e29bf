#pragma once

#include <QObject>

class DataFileReader;
class DialogService;
class DataPageView;
class LiveViews;
struct FileDialogRequest;
struct SharedState;

/// Plays a data file back through the decoder, line by line, exactly as
/// received frames: each line is appended to the receive text and decoded.
/// Lines go as fast as the decoder runs, in slices of a few milliseconds
/// between which the event loop runs: the window repaints, and a click on
/// the stop button takes effect after the line in progress.
class HistoryReplay : public QObject {
    Q_OBJECT

public:
    HistoryReplay(SharedState &state, DataFileReader &reader, LiveViews &live, DataPageView &view,
                  DialogService &dialogs, FileDialogRequest &dataFileDialog,
                  QObject *parent = nullptr);

    /// Refused while the port receives. Otherwise a reading still running
    /// (a replay or a list load) ends first; then the user is asked, as
    /// need be, and a file chosen.
    void replayHistoryFile();
    /// Ends a running replay after its current line.
    void stopReplay();
    bool isRunning() const { return m_running; }

signals:
    void finished();

private:
    SharedState &m_state;
    DataFileReader &m_reader;
    LiveViews &m_live;
    DataPageView &m_view;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    bool m_running = false;
};
