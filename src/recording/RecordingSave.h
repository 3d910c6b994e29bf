#pragma once

#include <QString>

#include <optional>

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
    RecordingSave(SharedState &state, LiveDisplay &live, DialogService &dialogs, QSerialPort &port,
                  QPushButton &saveButton, FileDialogRequest &dataFileDialog);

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

/// The lines a data file of @p fileLength bytes holds, to reserve room for
/// before reading it; at most about ten days' worth, so that choosing some
/// huge file that is no data file reserves nothing unreasonable.
qsizetype linesToReserve(qint64 fileLength);

/// Asks for a data file to read (the shared data-file dialog, opening in the
/// data folder) and opens it into state.historyFileHandle. Returns the file's
/// length; nothing when the user cancelled or the file could not be opened
/// (the user is told, under @p messageTitle).
std::optional<qint64> openDataFileForReading(SharedState &state, DialogService &dialogs,
                                             FileDialogRequest &dataFileDialog,
                                             const QString &messageTitle);
