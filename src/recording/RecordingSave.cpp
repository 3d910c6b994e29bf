#include "recording/RecordingSave.h"

#include "common/FileNames.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/plot/PlotChart.h"
#include "frame/DataFileReader.h"
#include "frame/DataFiles.h"
#include "frame/LiveViews.h"
#include "frame/ReceiveText.h"
#include "recording/DataPageView.h"
#include "recording/HistoryReplay.h"
#include "recording/RecordingNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString fileListText(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("（无）") : names.join(QStringLiteral("\r\n"));
}

}  // namespace

RecordingSave::RecordingSave(const ProgramFiles &files, DataFileReader &reader,
                             HistoryReplay &replay, LiveViews &live, PlotChart &chart,
                             DataPageView &view, DialogService &dialogs,
                             FileDialogRequest &dataFileDialog)
    : m_files(files),
      m_reader(reader),
      m_replay(replay),
      m_live(live),
      m_chart(chart),
      m_view(view),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog)
{}

void RecordingSave::saveRecording()
{
    const ReceiveText &text = m_live.receiveText();
    if (text.isEmpty()) {
        m_dialogs.showMessage(messageBox(Msg::NothingToSave));
        return;
    }
    // What is saved and then reset is what the views hold now: a replay does
    // not go on under the file dialog, but waits to be resumed should the
    // save not happen.
    if (!m_replay.holdForCommand()) m_reader.stop();
    // Received lines must not go on arriving under the file dialog.
    m_view.stopReception();

    m_dataFileDialog.mode = FileDialogMode::Save;
    m_dataFileDialog.title = QStringLiteral("请输入欲保存到的数据文件名：");
    m_dataFileDialog.filter = QStringLiteral("数据文件(*.dat)|*.DAT|");
    m_dataFileDialog.folder = dataFolder(m_files.programFolder);
    m_dataFileDialog.fileName = QStringLiteral("行车数据") + nowText();
    m_dataFileDialog.defaultSuffix = QStringLiteral("DAT");
    const auto path = m_dialogs.chooseFile(m_dataFileDialog);
    if (!path) return;

    // Written whole or not at all: a failed save leaves any earlier file as
    // it was, and nothing else is touched so the user can try again.
    // A short recording fits in the write buffer: a full disk only shows when
    // the buffer goes to disk, so the flush is checked before the commit.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.bytes()) != text.size() ||
        !file.flush() || !file.commit()) {
        m_dialogs.showMessage(messageBox(Msg::SaveFailed));
        return;
    }

    // The curve folder is created when missing rather than losing the curves.
    // Each curve file takes the time afresh, as recordings have always been
    // named: the four stems agree unless a second passes between them, and
    // the comparison window then lists the recording under each stem.
    const QString curves = curveFolderPath(m_files.programFolder);
    QDir().mkpath(curves);
    QStringList written, notWritten;
    for (int channel = 1; channel <= kCurveChannelCount; ++channel) {
        const QString curve = curveFilePath(curves, nowText(), channel);
        const bool saved = PlotChart::saveCurve(m_chart.channel(channel - 1), curve);
        (saved ? written : notWritten).append(QFileInfo(curve).fileName());
    }
    if (!notWritten.isEmpty()) {
        // The data file is saved, but a curve file is missing (a full disk,
        // a curve folder that cannot be made): the user is told which files
        // exist, and the chart and the lines stay so the save can be made
        // again once there is room.
        m_dialogs.showMessage(
            messageBox(Msg::CurveFilesNotSaved,
                       {QDir::toNativeSeparators(*path), QDir::toNativeSeparators(curves),
                        fileListText(written), fileListText(notWritten)}));
        return;
    }

    // The replay's lines are saved: it ends here, its views are reset below.
    m_reader.stop();
    m_view.recordingSaved(QFileInfo(*path).absoluteFilePath());
    m_live.resetCurvesAndFields();
}
