#pragma once

class DataFileReader;
class DataPageView;
class DialogService;
class LiveViews;
class QSerialPort;
struct FileDialogRequest;
struct SharedState;

/// Saves what was received or replayed as a recording: the receive text as
/// a data file the user names, each live curve as a curve file named by the
/// moment of saving; then resets the live views for the next recording.
class RecordingSave {
public:
    RecordingSave(SharedState &state, DataFileReader &reader, LiveViews &live, DataPageView &view,
                  DialogService &dialogs, QSerialPort &port, FileDialogRequest &dataFileDialog);

    /// A reading still running (a replay or a list load) ends before the
    /// port is closed and the file dialog shown.
    void saveRecording();

private:
    SharedState &m_state;
    DataFileReader &m_reader;
    LiveViews &m_live;
    DataPageView &m_view;
    DialogService &m_dialogs;
    QSerialPort &m_port;
    FileDialogRequest &m_dataFileDialog;
};
