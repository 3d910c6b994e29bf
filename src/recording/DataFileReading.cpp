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

#include <vector>

namespace {
constexpr int kSliceMs = 8;  // work per event-loop turn
constexpr int kAnnotationMs = 2000;
constexpr qint64 kMaxLine = 1 << 16;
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
    QFile *file = m_state.historyFileHandle.get();
    if (!file) return finish();
    QElapsedTimer clock;
    clock.start();
    std::vector<char> buffer(kMaxLine);
    while (clock.elapsed() < kSliceMs) {
        if ((m_handlers.goOn && !m_handlers.goOn()) || file->atEnd()) return finish();
        const qint64 read = file->readLine(buffer.data(), kMaxLine);
        if (read < 0) return finish();
        ++m_linesRead;
        std::string_view line(buffer.data(), static_cast<size_t>(read));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

        if (!line.starts_with(kFrameStartText)) {
            endSlice();      // what was read before the invalid line shows behind the message
            m_slice.stop();  // a modal box runs events: no slice may run under it
            m_dialogs.showMessage({QStringLiteral("文件选择错误，请检查！"), QStringLiteral("无效文件"),
                                   MessageButtons::Ok, MessageIcon::Critical});
            return finish();
        }
        if (m_handlers.line) m_handlers.line(line);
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
    if (m_state.historyFileHandle) m_state.historyFileHandle->close();
    m_c.时钟_标注->stop();
    if (m_handlers.finished) m_handlers.finished();
}
