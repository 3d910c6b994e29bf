#pragma once

class DataFileReader;
class DataPageView;
class DialogService;
class LiveViews;
class SerialReception;
struct FileDialogRequest;
struct SharedState;

/// Saves what was received or replayed as a recording: the receive text as
/// a data file the user names, each live curve as a curve file named by the
/// moment of saving; then resets the live views for the next recording.
class RecordingSave {
public:
    RecordingSave(SharedState &state, DataFileReader &reader, LiveViews &live, DataPageView &view,
                  DialogService &dialogs, SerialReception &reception,
                  FileDialogRequest &dataFileDialog);

    /// A reading still running (a replay or a list load) and a running
    /// reception end before the file dialog is shown.
    void saveRecording();

private:
    SharedState &m_state;
    DataFileReader &m_reader;
    LiveViews &m_live;
    DataPageView &m_view;
    DialogService &m_dialogs;
    SerialReception &m_reception;
    FileDialogRequest &m_dataFileDialog;
};
