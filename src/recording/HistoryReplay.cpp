#include "recording/HistoryReplay.h"

#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/PortSettings.h"
#include "frame/DataFileReader.h"
#include "frame/DataFiles.h"
#include "frame/FrameDecoder.h"
#include "frame/FrameText.h"
#include "frame/LiveViews.h"
#include "frame/ReceiveText.h"
#include "recording/DataPageView.h"

#include <QDateTime>
#include <QFileInfo>

HistoryReplay::HistoryReplay(const ProgramFiles &files, FrameInput &session, DataFileReader &reader,
                             LiveViews &live, DataPageView &view, DialogService &dialogs,
                             FileDialogRequest &dataFileDialog, QObject *parent)
    : QObject(parent),
      m_files(files),
      m_session(session),
      m_reader(reader),
      m_live(live),
      m_view(view),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog)
{}

void HistoryReplay::replayHistoryFile()
{
    // Received and replayed lines would mix in one recording.
    if (m_view.receptionRunning()) {
        m_dialogs.showMessage(messageBox(Msg::ReplayWhileReceiving));
        return;
    }
    m_reader.stop();
    m_view.showCurvesPage();
    if (!m_live.receiveText().isEmpty()) {
        const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::DiscardForReplay));
        if (answer != MessageAnswer::Ok) return;
        m_live.resetCurvesAndFields();
    }

    const auto path = chooseDataFileToRead(m_files.programFolder, m_dialogs, m_dataFileDialog);
    if (!path) return;
    const QFileInfo file(*path);
    m_savedAt = savedTimeFromName(file.fileName()).value_or(file.lastModified());
    DataFileReader::Handlers handlers;
    handlers.line = [this](std::string_view line) {
        if (m_frame == 0) startTimeline(line);
        m_live.setPointTime(m_timeline.frameTime(m_frame));
        m_session.feedLine(*this, line);
        m_tripReport.addLine(line);
        if (m_timeline.annotatesFrame(m_frame)) m_live.annotate();
        ++m_frame;
    };
    handlers.pace = &m_pace;
    handlers.finished = [this] {
        const bool wasPaused = m_pace.isPaused();
        m_running = false;
        m_session.end(*this);
        const ReadingOutcome &outcome = m_reader.lastOutcome();
        m_incompleteNote = outcome.interrupted() ? readingEndText(outcome) : QString();
        m_pace.setPaused(false, 0);
        m_live.setPointTime(std::nullopt);
        m_view.replayEnded();
        m_live.flush();
        m_live.showWholeRecording();
        if (wasPaused) emit pausedChanged(false);
        // Only a replay that ran out or that the user stopped has its report
        // shown; a command that ended it goes on with its own work.
        if (!m_reader.wasStopped() || m_stoppedByUser) emit finished();
    };
    m_timeline = {m_savedAt.toMSecsSinceEpoch() / 1000.0, baudRateForText(m_view.baudText())};
    m_stoppedByUser = false;
    m_frame = 0;
    m_tripReport = {};
    m_incompleteNote.clear();
    m_session.begin(*this);
    m_pace.begin(frameSecondsAtBaud(m_timeline.baud));
    // From here the timeline, not the annotation timer, labels the chart.
    m_live.setPointTime(m_timeline.frameTime(0));
    if (!startReading(m_reader, *path, std::move(handlers), m_dialogs)) {
        m_live.setPointTime(std::nullopt);
        m_session.end(*this);
        return;
    }
    m_running = true;
    m_live.reserveForLines(linesToReserve(m_reader.fileLength()));
    m_view.replayStarted(file.completeBaseName());
}

void HistoryReplay::stopReplay()
{
    if (!m_running) return;
    m_stoppedByUser = true;
    m_reader.stop();
}

void HistoryReplay::stopFeeding()
{
    if (m_running) m_reader.stop();
}

bool HistoryReplay::holdForCommand()
{
    if (!m_running) return false;
    setPaused(true);
    return true;
}

void HistoryReplay::startTimeline(std::string_view firstLine)
{
    // The recording began at the trip computer's clock of its first frame;
    // the file's length tells how long before its save that was.
    const TripReading first = decodeFrameText(firstLine);
    const double seconds = static_cast<double>(m_reader.fileLength() / kReceiveLineLength) *
                           frameSecondsAtBaud(m_timeline.baud);
    m_timeline.startSeconds =
        recordingStart(m_savedAt, seconds, first.clockHour, first.clockMinute).toMSecsSinceEpoch() /
        1000.0;
}

void HistoryReplay::setSpeed(ReplaySpeed speed)
{
    m_pace.setSpeed(speed, m_reader.linesRead());
    if (m_running) m_reader.paceChanged();
}

void HistoryReplay::setPaused(bool paused)
{
    if (!m_running || paused == m_pace.isPaused()) return;
    m_pace.setPaused(paused, m_reader.linesRead());
    m_reader.paceChanged();
    emit pausedChanged(paused);
}
