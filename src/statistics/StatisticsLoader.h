#pragma once

#include "statistics/StatisticsRow.h"

#include <QList>
#include <QObject>

class DataFileReading;
class DialogService;
class StatisticsTableModel;
class StatusBar;
struct FileDialogRequest;
struct MainWindowControls;
struct SharedState;

/// Loads a data file into the statistics list 超级列表框_列表统计, one row
/// per line. Lines are read in slices of a few milliseconds between which
/// the event loop runs, so the window repaints and answers while a long
/// file loads; rows are added to the list at the end of each slice.
class StatisticsLoader : public QObject {
    Q_OBJECT

public:
    /// Sets its model on controls.超级列表框_列表统计.
    StatisticsLoader(SharedState &state, MainWindowControls &controls, StatusBar &statusBar,
                     DialogService &dialogs, FileDialogRequest &dataFileDialog,
                     QObject *parent = nullptr);

    /// Asks for a data file and loads it, replacing the rows shown. Does
    /// nothing while a load, or a replay holding the data file open, runs.
    void loadStatisticsFile();
    bool isRunning() const;

    /// Renders statisticsLineText into a new last row numbered
    /// statisticsRowNumber (shown when the current slice of lines ends), and
    /// empties statisticsLineText.
    void addStatisticsRow();

    StatisticsTableModel &model() const { return *m_model; }

signals:
    void finished();

private:
    SharedState &m_state;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    DataFileReading *m_reading;
    StatisticsTableModel *m_model = nullptr;
    QList<StatisticsRow> m_pending;  // rows read in the current slice
};
