#pragma once

#include <QObject>
#include <QTimer>

class DialogService;
class LiveDisplay;
class StatusBar;
struct FileDialogRequest;
struct MainWindowControls;
struct SharedState;

/// Plays a data file back through the decoder, line by line, exactly as
/// received frames: each line is appended to the receive text and decoded.
/// Lines go as fast as the decoder runs, in slices of a few milliseconds
/// between which the event loop runs: the window repaints, and a click on
/// the stop button takes effect after the line in progress.
class HistoryReplay : public QObject {
    Q_OBJECT

public:
    HistoryReplay(SharedState &state, MainWindowControls &controls, StatusBar &statusBar,
                  LiveDisplay &live, DialogService &dialogs, FileDialogRequest &dataFileDialog,
                  QObject *parent = nullptr);

    void replayHistoryFile();
    /// Asks a running replay to stop after its current line.
    void stopReplay();
    bool isRunning() const { return m_slice.isActive(); }

signals:
    void finished();

private:
    void replaySlice();
    void finish();

    SharedState &m_state;
    MainWindowControls &m_c;
    StatusBar &m_statusBar;
    LiveDisplay &m_live;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    QTimer m_slice;
    int m_linesRead = 0;
};
