#include "recording/DataFileReading.h"

#include "acquisition/FrameText.h"
#include "app/SharedState.h"
#include "components/DialogService.h"
#include "ui/MainWindowControls.h"
#include "ui/StatusBar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int kSliceMs = 8;  // work per event-loop turn
constexpr int kAnnotationMs = 2000;
}  // namespace

DataFileReading::DataFileReading(SharedState &state, MainWindowControls &controls,
                                 StatusBar &statusBar, DialogService &dialogs, QObject *parent)
    : QObject(parent), m_state(state), m_c(controls), m_statusBar(statusBar), m_dialogs(dialogs)
{
    m_slice.setInterval(0);
    connect(&m_slice, &QTimer::timeout, this, &DataFileReading::readSlice);
}

void DataFileReading::start(qint64 length, Handlers handlers)
{
    m_handlers = std::move(handlers);
    m_lines.emplace(*m_state.historyFileHandle);
    m_linesRead = 0;
    m_c.进度条1->setRange(0, static_cast<int>(length / kReceiveLineLength));
    m_c.进度条1->setValue(0);
    m_c.进度条1->show();
    m_statusBar.setPart(3, QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    m_c.时钟_标注->start(kAnnotationMs);
    m_slice.start();
}

void DataFileReading::readSlice()
{
    if (!m_state.historyFileHandle || !m_lines) return finish();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSliceMs) {
        if (m_handlers.goOn && !m_handlers.goOn()) return finish();
        const DataLineReader::Line line = m_lines->next();
        using Status = DataLineReader::Status;
        if (line.status == Status::End || line.status == Status::ReadFailed) return finish();
        ++m_linesRead;
        if (line.status == Status::NotAFrame) {
            endSlice();      // what was read before the invalid line shows behind the message
            m_slice.stop();  // a modal box runs events: no slice may run under it
            m_dialogs.showMessage({QStringLiteral("文件选择错误，请检查！"),
                                   QStringLiteral("无效文件"), MessageButtons::Ok,
                                   MessageIcon::Critical});
            return finish();
        }
        if (m_handlers.line) m_handlers.line(line.text);
    }
    endSlice();
}

void DataFileReading::endSlice()
{
    if (m_handlers.sliceEnded) m_handlers.sliceEnded();
    m_c.进度条1->setValue(m_linesRead);
}

void DataFileReading::finish()
{
    m_slice.stop();
    endSlice();
    m_c.进度条1->hide();
    m_statusBar.setPart(3, QStringLiteral("读取完成！"));
    m_c.按钮_保存数据->setEnabled(true);
    m_c.按钮_串口->setEnabled(true);
    m_lines.reset();
    if (m_state.historyFileHandle) m_state.historyFileHandle->close();
    m_c.时钟_标注->stop();
    if (m_handlers.finished) m_handlers.finished();
}
