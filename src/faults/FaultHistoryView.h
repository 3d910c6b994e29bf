#pragma once

#include "common/ProgramFiles.h"
#include "faults/FaultHistory.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class DialogService;
class FaultHistoryModel;
class QLabel;
class QPushButton;
class QTreeView;

/// The fault history below the lookup on the fault-code page: records each
/// fault as it appears in the database and lists the history, newest first,
/// with a button that clears it after a question.
///
/// Arrivals are written together a second after the first of them, so a
/// fast replay with many arrivals opens the database about once a second,
/// not once per code. What was written is added to the top of the list
/// without reading the table again; the list holds a window of the newest
/// entries and reads older ones when scrolled to its end, so neither the
/// cost of an arrival nor the list's size grows with the table. Arrivals
/// that cannot be written stay pending and go with the next write. A
/// history that cannot be read is said so in the title, never shown as
/// an empty history.
class FaultHistoryView : public QObject {
    Q_OBJECT

public:
    /// @p odometer gives the distance counter of the reading being shown.
    FaultHistoryView(const ProgramFiles &files, DialogService &dialogs, QLabel *title,
                     QTreeView *list, QPushButton *clearButton, std::function<double()> odometer,
                     QObject *parent = nullptr);
    /// Writes what is still pending.
    ~FaultHistoryView() override;

    /// The fault-code field changed to @p code at @p time (the moment of
    /// arrival, or a replay's own time): a fault that appears is kept for
    /// the history.
    void faultCodeArrived(const QString &code,
                          const QDateTime &time = QDateTime::currentDateTime());
    /// Writes the pending arrivals now and adds them to the list.
    void flushArrivals();
    /// Reads the newest entries from the database into the list.
    void showHistory();
    /// Asks, then removes every entry.
    void clearHistory();

    FaultHistoryModel *model() const { return m_model; }
    qsizetype pendingCount() const { return static_cast<qsizetype>(m_pending.size()); }

private:
    void lookUpShippedMeanings();
    /// Opens the database; false, with the title saying why, when it does
    /// not open.
    bool open(Database &db);
    /// Reads the newest page into the list; false when it cannot be read.
    bool readNewest(Database &db);
    void readOlder();
    void setTitle(DatabaseFault fault);

    const ProgramFiles m_files;
    DialogService &m_dialogs;
    QLabel *m_title;
    QTreeView *m_list;
    std::function<double()> m_odometer;
    FaultHistoryModel *m_model;
    FaultAppearances m_appearances;
    std::vector<FaultArrival> m_pending;
    QTimer m_flush;
};
