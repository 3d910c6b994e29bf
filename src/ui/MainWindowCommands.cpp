// The main window's routing: menu entries, tab pages and pop-up menus reach
// the work of the subsystems here. No handler shows a message of its own.
#include "components/PortSettings.h"

#include "components/MessageCatalogue.h"
#include "faults/FaultHistoryView.h"
#include "help/AboutWindow.h"
#include "help/Help.h"
#include "recording/HistoryReplay.h"
#include "recording/RecordingSave.h"
#include "recording/WaveCompareWindow.h"
#include "refuel/RefuelLog.h"
#include "settings/SettingsWindow.h"
#include "statistics/StatisticsExport.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "statistics/TripReportWindow.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>

// Must run once, after the subsystems exist: the member pointers passed as receivers are read
// here, and Qt makes no connection to a null one. A second call would make every entry act twice.
void MainWindow::connectMenus()
{
    // commandPage is captured by value because the inner lambda outlives this function.
    const auto page = [this](QAction *entry, int commandPage) {
        connect(entry, &QAction::triggered, this,
                [this, commandPage] { selectCommandPage(commandPage, true); });
    };
    // The result page is left as it stands here, since the page change skips synchronise; the
    // replay starts after the change.
    connect(m_menus.打开, &QAction::triggered, this, [this] {
        selectCommandPage(kCommandDataPage, false);
        m_replay->replayHistoryFile();
    });
    connect(m_menus.导出文本格式, &QAction::triggered, m_refuel, &RefuelLog::exportRefuelLogToText);
    connect(m_menus.导出Excel格式, &QAction::triggered, m_refuel,
            &RefuelLog::exportRefuelLogToExcel);
    connect(m_menus.载入数据, &QAction::triggered, m_statistics,
            &StatisticsLoader::loadStatisticsFile);
    connect(m_menus.导出数据Excel格式, &QAction::triggered, m_statisticsExport,
            &StatisticsExport::exportStatisticsListToExcel);
    connect(m_menus.行程报告, &QAction::triggered, this, &MainWindow::showStatisticsTripReport);
    // Not a menu entry: the report follows from the replay's own finished signal.
    connect(m_replay, &HistoryReplay::finished, this, &MainWindow::showReplayTripReport);
    // m_save is read when the entry is triggered, so unlike the receivers above it need not exist
    // yet.
    connect(m_menus.保存, &QAction::triggered, this, [this] { m_save->saveRecording(); });
    connect(m_menus.退出, &QAction::triggered, this, &MainWindow::endProgram);
    connect(m_menus.标准界面, &QAction::triggered, this, &MainWindow::showStandardView);
    connect(m_menus.仪表界面, &QAction::triggered, this, &MainWindow::showInstrumentView);
    page(m_menus.接收, kCommandSerialPage);
    // The data page has no case of its own in synchronise, so the curves are brought up before the
    // comparison opens.
    connect(m_menus.波形对比, &QAction::triggered, this, [this] {
        selectCommandPage(kCommandDataPage, true);
        openCompareWindow(m_files, this);
    });
    page(m_menus.波形显示, kCommandCurvesPage);
    page(m_menus.查询故障码, kCommandFaultPage);
    page(m_menus.加油记录, kCommandRefuelPage);
    connect(m_menus.参数设置, &QAction::triggered, this, [this] {
        SettingsWindow::run(
            m_files, m_options, *m_sound, this, &m_dialogs,
            [this](const QString &port) { m_c.编辑框_串口号->setText(port); },
            [this] { applySourceChoice(); });
    });
    connect(m_menus.使用说明, &QAction::triggered, this,
            [this] { openHelp(m_files.shipped(), m_dialogs, systemOpener(this)); });
    connect(m_menus.关于, &QAction::triggered, this, [this] { openAboutWindow(this); });
}

// Calling synchronise directly also covers a page that is already current, for which
// setCurrentIndex would emit no signal.
void MainWindow::selectCommandPage(int page, bool synchroniseAfter)
{
    const QSignalBlocker block(m_c.选择夹1);  // synchronise runs once, below
    m_c.选择夹1->setCurrentIndex(page);
    if (synchroniseAfter) synchronise();
}

void MainWindow::synchronise()
{
    switch (m_c.选择夹1->currentIndex()) {
        case kCommandFaultPage:
            // Each synchronisation on this page puts the code table back to the first entry,
            // whatever was chosen before.
            m_c.组合框_故障码->setCurrentIndex(0);
            m_c.选择夹2->setCurrentIndex(kResultTablePage);
            m_faultHistory->showHistory();
            break;
        case kCommandRefuelPage:
            m_c.选择夹2->setCurrentIndex(kResultRefuelPage);
            // The record count is the only test, so a log that is still empty after loading is
            // loaded again on the next visit.
            if (m_refuel->recordCount() == 0 && m_loadRefuelLog) m_loadRefuelLog();
            break;
        default:
            m_c.选择夹2->setCurrentIndex(kResultCurvesPage);
            break;
    }
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // popup needs screen coordinates and returns at once, without waiting for a choice.
        m_menus.帮助->popup(event->globalPosition().toPoint());
        return;
    }
    QMainWindow::mousePressEvent(event);
}

// The baud rate is taken from the combo box at the moment of the call, so both trip reports scale
// their times by the current selection.
double MainWindow::frameSeconds() const
{
    return frameSecondsAtBaud(baudRateForText(m_c.组合框_波特率->currentText()));
}

void MainWindow::showReplayTripReport()
{
    // With no received text the replay ends without a report or a message, while the statistics
    // report tells the user.
    if (m_live->receiveText().isEmpty()) return;
    TripReport report = m_replay->tripReport().report(frameSeconds());
    report.incompleteNote = m_replay->incompleteNote();
    showTripReport(report, m_files.programFolder, m_dialogs, this);
}

void MainWindow::showStatisticsTripReport()
{
    const QList<StatisticsRow> &rows = m_statistics->model().rows();
    if (rows.isEmpty()) {
        m_dialogs.showMessage(messageBox(Msg::NoStatisticsRows));
        return;
    }
    // A fresh builder for each call keeps rows of an earlier report out of this one.
    TripReportBuilder builder;
    for (const StatisticsRow &row : rows) addToTripReport(builder, row);
    TripReport report = builder.report(frameSeconds());
    report.incompleteNote = m_statistics->model().incompleteNote();
    showTripReport(report, m_files.programFolder, m_dialogs, this);
}
