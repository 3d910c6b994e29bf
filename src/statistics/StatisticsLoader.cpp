#include "statistics/StatisticsLoader.h"

#include "app/SharedState.h"
#include "components/DialogService.h"
#include "recording/DataFileReading.h"
#include "recording/RecordingSave.h"
#include "statistics/StatisticsTableModel.h"
#include "ui/MainWindowControls.h"

#include <QFile>
#include <QTableView>

StatisticsLoader::StatisticsLoader(SharedState &state, MainWindowControls &controls,
                                   StatusBar &statusBar, DialogService &dialogs,
                                   FileDialogRequest &dataFileDialog, QObject *parent)
    : QObject(parent),
      m_state(state),
      m_dialogs(dialogs),
      m_dataFileDialog(dataFileDialog),
      m_reading(new DataFileReading(state, controls, statusBar, dialogs, this))
{
    m_model = new StatisticsTableModel(this);
    controls.超级列表框_列表统计->setModel(m_model);
}

bool StatisticsLoader::isRunning() const
{
    return m_reading->isRunning();
}

void StatisticsLoader::loadStatisticsFile()
{
    // The data file handle is shared with the history replay: one reader at a time.
    if (isRunning() || (m_state.historyFileHandle && m_state.historyFileHandle->isOpen())) return;

    const auto length =
        openDataFileForReading(m_state, m_dialogs, m_dataFileDialog, QStringLiteral("载入数据"));
    if (!length) return;

    m_model->clear();
    m_model->reserve(linesToReserve(*length));
    m_state.statisticsRowNumber = 0;
    DataFileReading::Handlers handlers;
    handlers.line = [this](std::string_view line) {
        m_state.statisticsLineText.assign(line);
        ++m_state.statisticsRowNumber;
        addStatisticsRow();
    };
    // Rows reach the list together at the end of each slice: one insertion
    // instead of one per row.
    handlers.sliceEnded = [this] {
        m_model->append(m_pending);
        m_pending.clear();
    };
    handlers.finished = [this] {
        m_state.statisticsLineText.clear();
        emit finished();
    };
    m_reading->start(*length, std::move(handlers));
}

void StatisticsLoader::addStatisticsRow()
{
    const auto row = parseStatisticsLine(m_state.statisticsLineText,
                                         static_cast<std::uint32_t>(m_state.statisticsRowNumber));
    if (row) m_pending.append(*row);
    m_state.statisticsLineText.clear();
}
