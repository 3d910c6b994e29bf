#include "recording/HistoryReplay.h"

#include "acquisition/FrameDecoder.h"
#include "acquisition/FrameText.h"
#include "app/SharedState.h"
#include "components/DialogService.h"
#include "recording/RecordingSave.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindowControls.h"
#include "ui/StatusBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace {
constexpr int kSliceMs = 8;         // work per event-loop turn
constexpr int kAnnotationMs = 2000;
constexpr qint64 kMaxLine = 1 << 16;
}  // namespace

HistoryReplay::HistoryReplay(SharedState &state, MainWindowControls &controls,
                             StatusBar &statusBar, LiveDisplay &live, DialogService &dialogs,
                             FileDialogRequest &dataFileDialog, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_c(controls),
      m_statusBar(statusBar),
      m_live(live),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog)
{
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &HistoryReplay::replaySlice);
}

void HistoryReplay::replayHistoryFile()
{
    m_c.选择夹2->setCurrentIndex(kResultCurvesPage);
    if (!m_live.receiveText().isEmpty()) {
        const MessageAnswer answer = m_dialogs.showMessage(
            {QStringLiteral("您是否放弃当前行车电脑数据？\r\n\r\n提示：若需保存请点击“取消”按钮返回"),
             QStringLiteral("载入历史数据"), MessageButtons::OkCancel, MessageIcon::Exclamation});
        if (answer != MessageAnswer::Ok) return;
        m_live.resetCurvesAndFields();
        m_live.fetchChartHandles();
    }

    const auto length = openDataFileForReading(m_state, m_dialogs, m_dataFileDialog,
                                               QStringLiteral("载入历史数据"));
    if (!length) return;

    m_linesRead = 0;
    m_live.reserveForLines(linesToReserve(*length));
    m_c.进度条1->setRange(0, static_cast<int>(*length / kReceiveLineLength));
    m_c.进度条1->setValue(0);
    m_c.进度条1->show();
    m_statusBar.setPart(3, QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    m_c.按钮_读取数据->hide();
    m_c.按钮_停止读取->show();
    m_c.按钮_保存数据->setEnabled(false);
    m_c.按钮_串口->setEnabled(false);
    m_c.时钟_标注->start(kAnnotationMs);
    m_slice.start();
}

void HistoryReplay::stopReplay()
{
    m_c.按钮_停止读取->hide();
}

void HistoryReplay::replaySlice()
{
    QFile *file = m_state.historyFileHandle.get();
    if (!file) return finish();
    QElapsedTimer clock;
    clock.start();
    char buffer[kMaxLine];
    while (clock.elapsed() < kSliceMs) {
        if (m_c.按钮_停止读取->isHidden() || file->atEnd()) return finish();
        const qint64 read = file->readLine(buffer, sizeof buffer);
        if (read < 0) return finish();
        ++m_linesRead;
        std::string_view line(buffer, static_cast<size_t>(read));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

        if (!line.starts_with(kFrameStartText)) {
            m_slice.stop();  // no slice may run inside the message box's loop
            m_c.进度条1->setValue(m_linesRead);
            m_dialogs.showMessage({QStringLiteral("文件选择错误，请检查！"), QStringLiteral("无效文件"),
                                   MessageButtons::Ok, MessageIcon::Critical});
            return finish();
        }
        m_state.currentFrameText.assign(line);
        m_live.appendReceiveLine(line);
        decodeFrame(m_state, m_live);
    }
    m_c.进度条1->setValue(m_linesRead);
}

void HistoryReplay::finish()
{
    m_slice.stop();
    m_c.进度条1->setValue(m_linesRead);
    m_c.进度条1->hide();
    m_statusBar.setPart(3, QStringLiteral("读取完成！"));
    m_c.按钮_保存数据->setEnabled(true);
    m_c.按钮_串口->setEnabled(true);
    m_c.按钮_读取数据->show();
    m_c.按钮_停止读取->hide();
    if (m_state.historyFileHandle) m_state.historyFileHandle->close();
    m_c.时钟_标注->stop();
    m_live.flush();
    emit finished();
}
