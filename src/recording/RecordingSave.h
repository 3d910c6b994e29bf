#pragma once

#include <QString>

class DialogService;
class LiveDisplay;
class QPushButton;
class QSerialPort;
struct FileDialogRequest;
struct SharedState;

/// Saves what was received or replayed as a recording: the receive text as
/// a data file the user names, each live curve as a curve file named by the
/// moment of saving; then resets the live views for the next recording.
class RecordingSave {
public:
    RecordingSave(SharedState &state, LiveDisplay &live, DialogService &dialogs,
                  QSerialPort &port, QPushButton &saveButton, FileDialogRequest &dataFileDialog);

    void saveRecording();

private:
    SharedState &m_state;
    LiveDisplay &m_live;
    DialogService &m_dialogs;
    QSerialPort &m_port;
    QPushButton &m_saveButton;
    FileDialogRequest &m_dataFileDialog;
};

/// The data folder of @p programFolder, created when missing.
QString dataFolder(const QString &programFolder);
