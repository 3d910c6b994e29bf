#pragma once

#include "common/ProgramFiles.h"

class DataFileReader;
class DataPageView;
class DialogService;
class HistoryReplay;
class LiveViews;
class PlotChart;
struct FileDialogRequest;

/// Saves what was received or replayed as a recording: the receive text as
/// a data file the user names, each live curve as a curve file named by the
/// moment of saving; then resets the live views for the next recording.
class RecordingSave {
public:
    RecordingSave(const ProgramFiles &files, DataFileReader &reader, HistoryReplay &replay,
                  LiveViews &live, PlotChart &chart, DataPageView &view, DialogService &dialogs,
                  FileDialogRequest &dataFileDialog);

    /// A running replay is paused before the file dialog is shown: a save
    /// that is cancelled or fails leaves it paused, to go on with "继续";
    /// a save that succeeds ends it (without its trip report). A list load
    /// still reading and a running reception end before the dialog.
    void saveRecording();

private:
    const ProgramFiles m_files;
    DataFileReader &m_reader;
    HistoryReplay &m_replay;
    LiveViews &m_live;
    PlotChart &m_chart;  // the live chart, whose curves are saved
    DataPageView &m_view;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
};
