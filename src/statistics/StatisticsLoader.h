#pragma once

#include "common/ProgramFiles.h"
#include "statistics/StatisticsRow.h"

#include <QList>
#include <QObject>

#include <string_view>

class DataFileReader;
class DialogService;
class StatisticsTableModel;
struct FileDialogRequest;

/// Loads a data file into the statistics list's model, one row per line.
/// Lines are read in slices of a few milliseconds between which the event
/// loop runs, so the window repaints and answers while a long file loads;
/// rows are added to the model at the end of each slice.
class StatisticsLoader : public QObject {
    Q_OBJECT

public:
    StatisticsLoader(const ProgramFiles &files, DataFileReader &reader, DialogService &dialogs,
                     FileDialogRequest &dataFileDialog, QObject *parent = nullptr);

    /// Asks for a data file and loads it, replacing the rows shown. A
    /// reading still running (a replay or a list load) ends first.
    void loadStatisticsFile();
    bool isRunning() const { return m_running; }

    /// Lines read by the current or last load: the row number of the last.
    int linesRead() const { return m_linesRead; }

    StatisticsTableModel &model() const { return *m_model; }

signals:
    void finished();

private:
    /// Renders @p line into a new last row numbered linesRead(), shown when
    /// the current slice of lines ends.
    void addStatisticsRow(std::string_view line);

    const ProgramFiles m_files;
    DataFileReader &m_reader;
    DialogService &m_dialogs;
    FileDialogRequest &m_dataFileDialog;
    StatisticsTableModel *m_model = nullptr;
    QList<StatisticsRow> m_pending;  // rows read in the current slice
    bool m_running = false;
    int m_linesRead = 0;
};
