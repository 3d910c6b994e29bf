#include "statistics/StatisticsLoader.h"

#include "common/ProgramFiles.h"
#include "frame/DataFileReader.h"
#include "frame/DataFiles.h"
#include "statistics/StatisticsTableModel.h"

StatisticsLoader::StatisticsLoader(const ProgramFiles &files, DataFileReader &reader,
                                   DialogService &dialogs, FileDialogRequest &dataFileDialog,
                                   QObject *parent)
    : QObject(parent),
      m_files(files),
      m_reader(reader),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog),
      m_model(new StatisticsTableModel(this))
{}

void StatisticsLoader::loadStatisticsFile()
{
    m_reader.stop();
    const auto path = chooseDataFileToRead(m_files.programFolder, m_dialogs, m_dataFileDialog);
    if (!path) return;

    DataFileReader::Handlers handlers;
    handlers.line = [this](std::string_view line) {
        ++m_linesRead;
        addStatisticsRow(line);
    };
    // Rows reach the list together at the end of each slice: one insertion
    // instead of one per row.
    handlers.sliceEnded = [this] {
        m_model->append(m_pending);
        m_pending.clear();
    };
    handlers.finished = [this] {
        m_running = false;
        // A load that was stopped, or that could not read on, says so in the
        // list (and so in its trip report) as in the status bar.
        const ReadingOutcome &outcome = m_reader.lastOutcome();
        m_model->setIncompleteNote(outcome.interrupted() ? readingEndText(outcome) : QString());
        emit finished();
    };
    if (!startReading(m_reader, *path, std::move(handlers), m_dialogs)) return;
    m_running = true;
    m_model->clear();
    m_model->reserve(linesToReserve(m_reader.fileLength()));
    m_linesRead = 0;
}

void StatisticsLoader::addStatisticsRow(std::string_view line)
{
    const auto row = parseStatisticsLine(line, static_cast<std::uint32_t>(m_linesRead));
    if (row) m_pending.append(*row);
}
