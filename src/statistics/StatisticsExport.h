#pragma once

#include "common/ProgramFiles.h"
#include "components/SpreadsheetExport.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>

class ActivityText;
class DialogService;
class QThread;
class StatisticsLoader;

/// Exports the statistics list into a new workbook in the program folder.
/// The workbook is written on a thread of its own from a snapshot of the
/// list, so the window answers throughout, even while the finished workbook
/// is compressed; the activity text shows how far it got.
class StatisticsExport : public QObject {
    Q_OBJECT

public:
    StatisticsExport(const ProgramFiles &files, const StatisticsLoader &list,
                     ActivityText &activity, DialogService &dialogs, QObject *parent = nullptr);
    /// Abandons an export still running (no workbook is left) and waits for
    /// its thread.
    ~StatisticsExport() override;

    /// Exports the rows of the lines the list's last load read, or says that
    /// nothing was loaded. Does nothing while an export runs.
    void exportStatisticsListToExcel();
    bool isRunning() const { return m_thread != nullptr; }

    /// Replaces how a finished workbook is opened (tests keep it closed).
    void setDocumentOpener(std::function<bool(const QString &)> open)
    {
        m_openDocument = std::move(open);
    }
    /// Rows per sheet; only tests lower it.
    void setSheetRowLimit(qsizetype limit) { m_sheetRowLimit = limit; }

signals:
    void finished(const QString &path, const SpreadsheetWriteResult &result);

private:
    void showProgress();
    void threadFinished();

    const ProgramFiles m_files;
    const StatisticsLoader &m_list;
    ActivityText &m_activity;
    DialogService &m_dialogs;
    std::function<bool(const QString &)> m_openDocument;
    qsizetype m_sheetRowLimit = kSpreadsheetRowLimit;

    QThread *m_thread = nullptr;
    QTimer m_progress;
    QString m_path;
    qsizetype m_rowCount = 0;
    QString m_statusBefore;           // the activity text before the export
    QString m_statusShown;            // what the export last put there
    SpreadsheetWriteResult m_result;  // written by the thread, read after it ends
    std::atomic<qsizetype> m_rowsWritten{0};
    std::atomic<bool> m_abandon{false};
};
