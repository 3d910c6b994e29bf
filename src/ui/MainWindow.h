#pragma once

#include "acquisition/LiveSession.h"
#include "common/ProgramFiles.h"
#include "common/UserOptions.h"
#include "components/DialogService.h"
#include "ui/MainMenus.h"
#include "ui/MainWindowControls.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class DataFileReader;
class DataPageControls;
class DialogService;
class LiveDisplay;
class ReadingProgressBar;
class ReceptionControls;
class FaultLookup;
class FaultHistoryView;
class HistoryReplay;
class RefuelLog;
class StatisticsExport;
class StatisticsLoader;
class RecordingSave;
class SerialReception;
class SoundPlayer;
class StatusBar;

/// The program's main window. Its handlers stay thin: each calls a named
/// routine of the subsystem it serves.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    /// @p files: where the program's files are, fixed for the window's life.
    MainWindow(const ProgramFiles &files, DialogService &dialogs, QWidget *parent = nullptr);
    /// Closing steps: the serial port, then the data file being read.
    ~MainWindow() override;

    /// Asks "您确定离开吗？"; true when the window may close.
    bool confirmClose();

    /// Ends the program at once, without a question (menu "退出" and the
    /// instrument panel's exit button). The closing steps run when the
    /// window is destroyed after the message loop has returned.
    void endProgram();

    void showStandardView();
    void showInstrumentView();
    /// Places the controls for the current client area.
    void layOut();
    /// The client area the layout works with: below the menu bar, status
    /// bar included.
    QSize clientSize() const;

    /// Selects the result page that belongs to the current command page.
    void synchronise();
    /// Gives reception the source and adapter baud rate of setup.ini;
    /// @p forceAdapter (the command line's --adapter) makes it the adapter.
    void applySourceChoice(bool forceAdapter = false);

    /// Loads the refuelling log when its page is visited while it is empty.
    void setRefuelLogLoader(std::function<void()> load) { m_loadRefuelLog = std::move(load); }

    const ProgramFiles &files() const { return m_files; }
    /// The user's choices in effect; start-up sets them.
    UserOptions &options() { return m_options; }
    LiveDisplay &liveDisplay() { return *m_live; }
    LiveSession &session() { return m_session; }
    SerialReception &reception() { return *m_reception; }
    SoundPlayer &sound() { return *m_sound; }
    HistoryReplay &replay() { return *m_replay; }
    FaultLookup &faultLookup() { return *m_faults; }
    FaultHistoryView &faultHistory() { return *m_faultHistory; }
    StatisticsLoader &statisticsLoader() { return *m_statistics; }
    StatisticsExport &statisticsExport() { return *m_statisticsExport; }
    RefuelLog &refuelLog() { return *m_refuel; }
    RecordingSave &recordingSave() { return *m_save; }
    DataFileReader &dataFileReader() { return *m_reader; }
    const MainWindowControls &controls() const { return m_c; }
    const MainMenus &menus() const { return m_menus; }
    StatusBar *statusBar1() const { return m_statusBar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void connectMenus();
    /// The codes of a car read and cleared through an OBD-II adapter.
    void connectVehicleCodes();
    void selectCommandPage(int page, bool synchroniseAfter);
    /// Lets the user resize the window down to @p minimum (outer size).
    void setResizableFrom(QSize minimum);
    /// The trip report of the lines a replay has just shown.
    void showReplayTripReport();
    /// The trip report of the statistics list's rows.
    void showStatisticsTripReport();
    double frameSeconds() const;

    const ProgramFiles m_files;
    UserOptions m_options;
    DialogService &m_dialogs;
    /// The frame path that reception and replay feed and the live display
    /// observes.
    LiveSession m_session;
    MainWindowControls m_c;
    MainMenus m_menus;
    StatusBar *m_statusBar = nullptr;  // 状态条1
    LiveDisplay *m_live = nullptr;
    std::unique_ptr<ReadingProgressBar> m_readingProgress;
    std::unique_ptr<DataPageControls> m_dataPage;
    std::unique_ptr<ReceptionControls> m_receptionControls;
    /// Reads data files for the replay and the statistics list, one at a time.
    std::unique_ptr<DataFileReader> m_reader;
    SerialReception *m_reception = nullptr;
    SoundPlayer *m_sound = nullptr;
    HistoryReplay *m_replay = nullptr;
    FaultLookup *m_faults = nullptr;
    FaultHistoryView *m_faultHistory = nullptr;
    StatisticsLoader *m_statistics = nullptr;
    StatisticsExport *m_statisticsExport = nullptr;
    RefuelLog *m_refuel = nullptr;
    std::unique_ptr<RecordingSave> m_save;
    /// The data-file dialog (save, replay and statistics list share it and
    /// keep what it last held).
    FileDialogRequest m_dataFileDialog{
        FileDialogMode::Open,
        QStringLiteral("请选择数据文件："),
        QStringLiteral("数据文件(*.txt)|*.txt|数据文件(*.dat)|*.dat"),
        QString(),
        QString(),
        QStringLiteral("txt")};
    QTimer m_hintTimer;
    std::function<void()> m_loadRefuelLog;
    QString m_vehicleId;  ///< the VIN an OBD-II adapter read, empty when none
    /// The standard view's window as the instrument view found it.
    struct StandardPlacement {
        QRect normalGeometry;
        bool maximized = false;
    };
    std::optional<StandardPlacement> m_standardPlacement;
};
