#include "recording/RecordingSave.h"

#include "acquisition/FrameText.h"
#include "acquisition/ReceiveText.h"
#include "app/SharedState.h"
#include "components/DialogService.h"
#include "components/plot/PlotChart.h"
#include "recording/RecordingNames.h"
#include "ui/LiveDisplay.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <QSaveFile>
#include <QSerialPort>
#include <algorithm>

QString dataFolder(const QString &programFolder)
{
    const QString path = QDir(programFolder).filePath(QStringLiteral("DATA"));
    QDir().mkpath(path);
    return path;
}

qsizetype linesToReserve(qint64 fileLength)
{
    constexpr qint64 kMostLines = 4000000;
    return static_cast<qsizetype>(
        std::clamp<qint64>(fileLength / kReceiveLineLength, 0, kMostLines));
}

std::optional<qint64> openDataFileForReading(SharedState &state, DialogService &dialogs,
                                             FileDialogRequest &dataFileDialog,
                                             const QString &messageTitle)
{
    dataFileDialog.mode = FileDialogMode::Open;
    dataFileDialog.title = QStringLiteral("请选择行车电脑历史数据文件：");
    dataFileDialog.filter = QStringLiteral("数据文件(*.dat)|*.DAT|");
    dataFileDialog.folder = dataFolder(state.programFolder);
    const auto path = dialogs.chooseFile(dataFileDialog);
    if (!path) return std::nullopt;

    auto file = std::make_unique<QFile>(*path);
    if (!file->open(QIODevice::ReadOnly)) {
        dialogs.showMessage({QStringLiteral("无法打开所选的数据文件！\r\n") + *path, messageTitle,
                             MessageButtons::Ok, MessageIcon::Critical});
        return std::nullopt;
    }
    const qint64 length = file->size();
    state.historyFileHandle = std::move(file);
    return length;
}

RecordingSave::RecordingSave(SharedState &state, LiveDisplay &live, DialogService &dialogs,
                             QSerialPort &port, QPushButton &saveButton,
                             FileDialogRequest &dataFileDialog)
    : m_state(state),
      m_live(live),
      m_dialogs(dialogs),
      m_port(port),
      m_saveButton(saveButton),
      m_dataFileDialog(dataFileDialog)
{}

void RecordingSave::saveRecording()
{
    const ReceiveText &text = m_live.receiveText();
    if (text.isEmpty()) {
        m_dialogs.showMessage({QStringLiteral("对不起，没有接收到行车电脑数据！\r\n无法完成保存！"),
                               QStringLiteral("友情提示"), MessageButtons::Ok,
                               MessageIcon::Critical});
        return;
    }
    // Ends a running reception; captions and status texts stay as they are.
    m_port.close();

    m_dataFileDialog.mode = FileDialogMode::Save;
    m_dataFileDialog.title = QStringLiteral("请输入欲保存到的数据文件名：");
    m_dataFileDialog.filter = QStringLiteral("数据文件(*.dat)|*.DAT|");
    m_dataFileDialog.folder = dataFolder(m_state.programFolder);
    m_dataFileDialog.fileName = QStringLiteral("行车数据") + nowText();
    m_dataFileDialog.defaultSuffix = QStringLiteral("DAT");
    const auto path = m_dialogs.chooseFile(m_dataFileDialog);
    if (!path) return;

    // Written whole or not at all: a failed save leaves any earlier file as
    // it was, and nothing else is touched so the user can try again.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.bytes()) != text.size() ||
        !file.commit()) {
        m_dialogs.showMessage({QStringLiteral("保存文件失败！"), QStringLiteral("错误"),
                               MessageButtons::Ok, MessageIcon::Critical});
        return;
    }

    // The curve folder is created when missing rather than losing the curves.
    const QString curves = curveFolderPath(m_state.programFolder);
    QDir().mkpath(curves);
    for (int channel = 1; channel <= kCurveChannelCount; ++channel)
        PlotChart::saveCurve(m_state.mainPlotChannels[channel - 1],
                             curveFilePath(curves, nowText(), channel));

    m_saveButton.setEnabled(false);
    m_live.resetCurvesAndFields();
    m_live.fetchChartHandles();
}
