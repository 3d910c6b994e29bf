#include "statistics/StatisticsLoader.h"

#include "acquisition/FrameText.h"
#include "app/SharedState.h"
#include "components/DialogService.h"
#include "recording/RecordingSave.h"
#include "statistics/StatisticsTableModel.h"
#include "ui/MainWindowControls.h"
#include "ui/StatusBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

namespace {
constexpr int kSliceMs = 8;  // work per event-loop turn
constexpr int kAnnotationMs = 2000;
constexpr qint64 kMaxLine = 1 << 16;
}  // namespace

StatisticsLoader::StatisticsLoader(SharedState &state, MainWindowControls &controls,
                                   StatusBar &statusBar, DialogService &dialogs,
                                   FileDialogRequest &dataFileDialog, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_c(controls),
      m_statusBar(statusBar),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog)
{
    m_model = new StatisticsTableModel(this);
    m_c.超级列表框_列表统计->setModel(m_model);
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &StatisticsLoader::loadSlice);
}

void StatisticsLoader::loadStatisticsFile()
{
    // The data file handle is shared with the history replay: one reader at a time.
    if (isRunning() || (m_state.historyFileHandle && m_state.historyFileHandle->isOpen())) return;

    const auto length = openDataFileForReading(m_state, m_dialogs, m_dataFileDialog,
                                               QStringLiteral("载入数据"));
    if (!length) return;

    m_linesRead = 0;
    m_c.进度条1->setRange(0, static_cast<int>(*length / kReceiveLineLength));
    m_c.进度条1->setValue(0);
    m_c.进度条1->show();
    m_statusBar.setPart(3, QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    m_c.时钟_标注->start(kAnnotationMs);
    m_model->clear();
    m_model->reserve(linesToReserve(*length));
    m_state.statisticsRowNumber = 0;
    m_slice.start();
}

void StatisticsLoader::loadSlice()
{
    QFile *file = m_state.historyFileHandle.get();
    if (!file) return finish();
    QElapsedTimer clock;
    clock.start();
    std::vector<char> buffer(kMaxLine);
    m_pending.clear();
    auto flushRows = [&] {
        m_model->append(m_pending);
        m_pending.clear();
        m_c.进度条1->setValue(m_linesRead);
    };
    while (clock.elapsed() < kSliceMs) {
        if (file->atEnd()) {
            flushRows();
            return finish();
        }
        const qint64 read = file->readLine(buffer.data(), kMaxLine);
        if (read < 0) {
            flushRows();
            return finish();
        }
        ++m_linesRead;
        std::string_view line(buffer.data(), static_cast<size_t>(read));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

        if (!line.starts_with(kFrameStartText)) {
            flushRows();  // the rows before the invalid line show behind the message
            m_slice.stop();  // a modal box runs events: no slice may run under it
            m_dialogs.showMessage({QStringLiteral("文件选择错误，请检查！"), QStringLiteral("无效文件"),
                                   MessageButtons::Ok, MessageIcon::Critical});
            return finish();
        }
        m_state.statisticsLineText.assign(line);
        ++m_state.statisticsRowNumber;
        addStatisticsRow();
    }
    flushRows();
}

void StatisticsLoader::addStatisticsRow()
{
    // Rows wait in m_pending and reach the list together at the end of the
    // slice, when the event loop runs: one insertion instead of one per row.
    const auto row = parseStatisticsLine(
        m_state.statisticsLineText, static_cast<std::uint32_t>(m_state.statisticsRowNumber));
    if (row) m_pending.append(*row);
    m_state.statisticsLineText.clear();
}

void StatisticsLoader::finish()
{
    m_slice.stop();
    m_state.statisticsLineText.clear();
    m_c.进度条1->hide();
    m_statusBar.setPart(3, QStringLiteral("读取完成！"));
    m_c.按钮_保存数据->setEnabled(true);
    m_c.按钮_串口->setEnabled(true);
    if (m_state.historyFileHandle) m_state.historyFileHandle->close();
    m_c.时钟_标注->stop();
    emit finished();
}
