#include "statistics/StatisticsExport.h"

#include "common/ActivityText.h"
#include "common/FileNames.h"
#include "common/ProgramFiles.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "statistics/StatisticsWorkbook.h"

#include <QDesktopServices>
#include <QDir>
#include <QThread>
#include <QUrl>

namespace {
constexpr int kProgressMs = 200;
}  // namespace

StatisticsExport::StatisticsExport(const ProgramFiles &files, const StatisticsLoader &list,
                                   ActivityText &activity, DialogService &dialogs, QObject *parent)
    : QObject(parent), m_files(files), m_list(list), m_activity(activity), m_dialogs(dialogs)
{
    m_openDocument = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    m_progress.setInterval(kProgressMs);
    connect(&m_progress, &QTimer::timeout, this, &StatisticsExport::showProgress);
}

StatisticsExport::~StatisticsExport()
{
    if (!m_thread) return;
    m_abandon = true;
    m_thread->wait();
    delete m_thread;
}

void StatisticsExport::exportStatisticsListToExcel()
{
    if (m_thread) return;
    if (m_list.linesRead() <= 0) {
        m_dialogs.showMessage(messageBox(Msg::NoStatisticsRows));
        return;
    }
    // The rows as they are now: a load started meanwhile does not change
    // the workbook, and the thread never reads what the window changes.
    SpreadsheetExportRequest request =
        statisticsExportRequest(m_list.model().rows(), m_list.linesRead());
    request.sheetRowLimit = m_sheetRowLimit;
    request.betweenSlices = [this](qsizetype written) {
        m_rowsWritten.store(written, std::memory_order_relaxed);
        return !m_abandon.load(std::memory_order_relaxed);
    };
    m_rowCount = request.rowCount;
    m_rowsWritten = 0;
    m_abandon = false;
    // Kept in the program folder beside the user's other data, named by the
    // moment of the export.
    m_path = unusedFilePath(m_files.programFolder, QStringLiteral("行驶记录表") + nowText(),
                            QStringLiteral(".xlsx"));

    m_statusBefore = m_activity.activity();
    m_statusShown.clear();
    showProgress();
    m_thread = QThread::create([this, request = std::move(request), path = m_path] {
        m_result = writeSpreadsheet(request, path);
    });
    connect(m_thread, &QThread::finished, this, &StatisticsExport::threadFinished);
    m_thread->start();
    m_progress.start();
}

void StatisticsExport::showProgress()
{
    // Another command may have put its own text there meanwhile: keep it.
    if (!m_statusShown.isEmpty() && m_activity.activity() != m_statusShown) return;
    const qsizetype written = m_rowsWritten.load(std::memory_order_relaxed);
    if (written >= m_rowCount)
        m_statusShown = QStringLiteral("正在保存Excel文件，请耐心等候。。。");
    else
        m_statusShown = QStringLiteral("正在导出Excel（%1%），请耐心等候。。。")
                            .arg(m_rowCount > 0 ? written * 100 / m_rowCount : 0);
    m_activity.showActivity(m_statusShown);
}

void StatisticsExport::threadFinished()
{
    m_progress.stop();
    m_thread->deleteLater();
    m_thread = nullptr;
    if (m_activity.activity() == m_statusShown) m_activity.showActivity(m_statusBefore);
    const SpreadsheetWriteResult result = m_result;
    reportSpreadsheetExport(result, m_path, m_dialogs, m_openDocument);
    emit finished(m_path, result);
}
