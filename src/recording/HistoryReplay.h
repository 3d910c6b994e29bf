#pragma once

#include <QObject>

class DataFileReading;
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
    bool isRunning() const;

signals:
    void finished();

private:
    SharedState &m_state;
    MainWindowControls &m_c;
    LiveDisplay &m_live;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    DataFileReading *m_reading;
};
