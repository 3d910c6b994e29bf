#include "recording/HistoryReplay.h"

#include "acquisition/FrameDecoder.h"
#include "app/SharedState.h"
#include "components/DialogService.h"
#include "recording/DataFileReading.h"
#include "recording/RecordingSave.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindowControls.h"

#include <QPushButton>
#include <QTabWidget>

HistoryReplay::HistoryReplay(SharedState &state, MainWindowControls &controls, StatusBar &statusBar,
                             LiveDisplay &live, DialogService &dialogs,
                             FileDialogRequest &dataFileDialog, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_c(controls),
      m_live(live),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog),
      m_reading(new DataFileReading(state, controls, statusBar, dialogs, this))
{}

bool HistoryReplay::isRunning() const
{
    return m_reading->isRunning();
}

void HistoryReplay::replayHistoryFile()
{
    m_c.选择夹2->setCurrentIndex(kResultCurvesPage);
    if (!m_live.receiveText().isEmpty()) {
        const MessageAnswer answer = m_dialogs.showMessage(
            {QStringLiteral(
                 "您是否放弃当前行车电脑数据？\r\n\r\n提示：若需保存请点击“取消”按钮返回"),
             QStringLiteral("载入历史数据"), MessageButtons::OkCancel, MessageIcon::Exclamation});
        if (answer != MessageAnswer::Ok) return;
        m_live.resetCurvesAndFields();
        m_live.fetchChartHandles();
    }

    const auto length = openDataFileForReading(m_state, m_dialogs, m_dataFileDialog,
                                               QStringLiteral("载入历史数据"));
    if (!length) return;

    m_live.reserveForLines(linesToReserve(*length));
    m_c.按钮_读取数据->hide();
    m_c.按钮_停止读取->show();
    m_c.按钮_保存数据->setEnabled(false);
    m_c.按钮_串口->setEnabled(false);
    DataFileReading::Handlers handlers;
    handlers.goOn = [this] { return !m_c.按钮_停止读取->isHidden(); };
    handlers.line = [this](std::string_view line) {
        m_state.currentFrameText.assign(line);
        m_live.appendReceiveLine(line);
        decodeFrame(m_state, m_live);
    };
    handlers.finished = [this] {
        m_c.按钮_读取数据->show();
        m_c.按钮_停止读取->hide();
        m_live.flush();
        emit finished();
    };
    m_reading->start(*length, std::move(handlers));
}

void HistoryReplay::stopReplay()
{
    m_c.按钮_停止读取->hide();
}
