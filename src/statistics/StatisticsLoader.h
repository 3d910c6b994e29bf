#pragma once

#include "statistics/StatisticsRow.h"

#include <QList>
#include <QObject>

class DataFileReader;
class DialogService;
class StatisticsTableModel;
struct FileDialogRequest;
struct SharedState;

/// Loads a data file into the statistics list's model, one row per line.
/// Lines are read in slices of a few milliseconds between which the event
/// loop runs, so the window repaints and answers while a long file loads;
/// rows are added to the model at the end of each slice.
class StatisticsLoader : public QObject {
    Q_OBJECT

public:
    StatisticsLoader(SharedState &state, DataFileReader &reader, DialogService &dialogs,
                     FileDialogRequest &dataFileDialog, QObject *parent = nullptr);

    /// Asks for a data file and loads it, replacing the rows shown. A
    /// reading still running (a replay or a list load) ends first.
    void loadStatisticsFile();
    bool isRunning() const { return m_running; }

    /// Renders statistics.lineText into a new last row numbered
    /// statistics.rowNumber (shown when the current slice of lines ends), and
    /// empties statistics.lineText.
    void addStatisticsRow();

    StatisticsTableModel &model() const { return *m_model; }

signals:
    void finished();

private:
    SharedState &m_state;
    DataFileReader &m_reader;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    StatisticsTableModel *m_model = nullptr;
    QList<StatisticsRow> m_pending;  // rows read in the current slice
    bool m_running = false;
};
