#include "ui/MainWindow.h"

#include "acquisition/SerialReception.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/SoundPlayer.h"
#include "components/plot/PlotChart.h"
#include "faults/FaultHistoryView.h"
#include "faults/FaultLookup.h"
#include "recording/HistoryReplay.h"
#include "recording/RecordingSave.h"
#include "recording/WaveCompareWindow.h"
#include "refuel/RefuelLog.h"
#include "statistics/StatisticsExport.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindowLayout.h"
#include "ui/PipelineViews.h"
#include "ui/StatusBar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

MainWindow::MainWindow(const ProgramFiles &files, DialogService &dialogs, QWidget *parent)
    : QMainWindow(parent), m_files(files), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Ordavia"));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    m_live = new LiveDisplay(m_files, m_options, m_session, m_c, this);
    m_session.addObserver(*m_live);
    buildMainWindowControls(client, m_c, m_live->receiveText());
    // The live display draws new points and labels on its tick, with the
    // fields.
    m_c.iPlotX1->setOwnerDrawsData(true);
    buildMainMenus(menuBar(), m_menus);
    // The view keys also work while the menu bar is hidden.
    addActions({m_menus.标准界面, m_menus.仪表界面, m_menus.使用说明, m_menus.关于});

    m_statusBar = new StatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("状态条1"));
    m_statusBar->setFixedHeight(kStatusBarHeight);
    m_statusBar->setPart(StatusBar::PortState, QStringLiteral(" 关  闭"),
                         QStringLiteral("串口已经关闭"));
    setStatusBar(m_statusBar);

    m_sound = new SoundPlayer(this);
    m_faults = new FaultLookup(
        m_files, m_options, dialogs, *m_sound,
        FaultLookupControls{m_c.编辑框_查询故障代码, m_c.组合框_故障码, m_c.表格_故障码},
        [this] { endProgram(); }, this);
    m_readingProgress = std::make_unique<ReadingProgressBar>(m_c, *m_statusBar);
    m_reader = std::make_unique<DataFileReader>(*m_readingProgress, dialogs);
    m_dataPage = std::make_unique<DataPageControls>(
        m_c, *m_statusBar, [this] { return m_reception->isReceiving(); },
        [this] { m_reception->stopReceiving(); });
    m_receptionControls = std::make_unique<ReceptionControls>(m_c, *m_statusBar, *m_reader);
    m_faultHistory = new FaultHistoryView(
        m_files, dialogs, m_c.标签_故障历史, m_c.超级列表框_故障历史, m_c.按钮_清除故障历史,
        [this] { return m_live->readingDistance(); }, this);
    m_replay = new HistoryReplay(m_files, m_session, *m_reader, *m_live, *m_dataPage, dialogs,
                                 m_dataFileDialog, this);
    m_refuel = new RefuelLog(
        m_files, dialogs,
        RefuelLogControls{m_c.超级列表框1, m_c.按钮_增加加油记录, m_c.按钮_修改加油记录,
                          m_c.按钮_删除加油记录, m_c.标签_总里程, m_c.标签_总耗油量,
                          m_c.标签_总油费, m_c.标签_平均油费, m_c.标签_平均油耗, m_c.标签_平均油价,
                          m_c.图表_加油油耗},
        this);
    m_refuel->connectControls();
    setRefuelLogLoader([this] { m_refuel->loadRefuelLog(); });
    m_statistics = new StatisticsLoader(m_files, *m_reader, dialogs, m_dataFileDialog, this);
    m_c.超级列表框_列表统计->setModel(&m_statistics->model());
    m_statisticsExport = new StatisticsExport(m_files, *m_statistics, *m_statusBar, dialogs, this);
    m_reception = new SerialReception(m_session, *m_receptionControls, *m_live, dialogs, this);
    m_save = std::make_unique<RecordingSave>(m_files, *m_reader, *m_replay, *m_live, *m_c.iPlotX1,
                                             *m_dataPage, dialogs, m_dataFileDialog);

    m_hintTimer.setSingleShot(true);
    m_hintTimer.setInterval(5000);
    connect(&m_hintTimer, &QTimer::timeout, m_c.标签_提示, &QWidget::hide);

    connectControls();
    connectVehicleCodes();
    client->installEventFilter(this);
    setGeometry(50, 50, 640, 480);
}

MainWindow::~MainWindow()
{
    // Each step runs whatever an earlier one found; none reports anything.
    m_reception->stopReceiving();
    m_reader.reset();
}

void MainWindow::connectControls()
{
    const std::pair<QCheckBox *, int> channelBoxes[] = {{m_c.选择框_车速, 1},
                                                        {m_c.选择框_转速, 2},
                                                        {m_c.选择框_喷油脉宽, 3},
                                                        {m_c.选择框_瞬时油耗, 4}};
    for (auto [box, channel] : channelBoxes)
        connect(box, &QCheckBox::clicked, this,
                [this, channel = channel](bool checked) { m_live->showChannel(channel, checked); });

    connect(m_c.时钟_标注, &QTimer::timeout, m_live, &LiveDisplay::annotationTick);
    connect(m_c.按钮_串口, &QPushButton::clicked, m_reception, &SerialReception::toggleReception);
    connect(m_c.超级按钮_仪表启动, &QToolButton::clicked, m_reception,
            &SerialReception::toggleReception);
    connect(m_c.按钮_保存数据, &QPushButton::clicked, this, [this] { m_save->saveRecording(); });
    connect(m_c.按钮_读取数据, &QPushButton::clicked, m_replay, &HistoryReplay::replayHistoryFile);
    connect(m_c.按钮_故障码查询, &QPushButton::clicked, m_faults, &FaultLookup::lookUpFaultCode);
    connect(m_live, &LiveDisplay::faultCodeFieldChanged, m_faults, &FaultLookup::faultCodeArrived);
    // A replayed fault is dated by the recording's own time.
    connect(m_live, &LiveDisplay::faultCodeFieldChanged, m_faultHistory,
            [this](const QString &code) {
                m_faultHistory->faultCodeArrived(code, m_live->readingTime());
            });
    connect(m_c.按钮_波形对比, &QPushButton::clicked, this,
            [this] { openCompareWindow(m_files, this); });
    connect(m_c.按钮_停止读取, &QPushButton::clicked, m_replay, &HistoryReplay::stopReplay);
    connect(m_c.组合框_回放速度, &QComboBox::currentIndexChanged, m_replay, [this](int index) {
        // In the order of the list: 最快, 实时, ×4, ×16.
        constexpr ReplaySpeed speeds[] = {ReplaySpeed::Fastest, ReplaySpeed::RealTime,
                                          ReplaySpeed::Times4, ReplaySpeed::Times16};
        if (index >= 0 && index < 4) m_replay->setSpeed(speeds[index]);
    });
    connect(m_c.按钮_暂停回放, &QToolButton::toggled, m_replay, [this](bool paused) {
        m_c.按钮_暂停回放->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
        m_replay->setPaused(paused);
    });
    // Paused by the button or by a command (a save): the button and the
    // status bar say so, and "继续" resumes.
    connect(m_replay, &HistoryReplay::pausedChanged, this, [this](bool paused) {
        {
            const QSignalBlocker block(m_c.按钮_暂停回放);
            m_c.按钮_暂停回放->setChecked(paused);
        }
        m_c.按钮_暂停回放->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
        if (!m_replay->isRunning()) return;  // the replay ended: its end text stays
        m_statusBar->setPart(StatusBar::Activity,
                             paused ? QStringLiteral("回放已暂停，点“继续”接着回放")
                                    : QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    });
    connect(m_c.超级按钮_仪表切换, &QToolButton::clicked, this, &MainWindow::showStandardView);
    connect(m_c.超级按钮_仪表退出, &QToolButton::clicked, this, &MainWindow::endProgram);
    connect(m_c.选择夹1, &QTabWidget::currentChanged, this, &MainWindow::synchronise);
    connect(m_c.按钮_列表统计, &QPushButton::clicked, this,
            [this] { m_c.选择夹2->setCurrentIndex(kResultStatisticsPage); });
    connect(m_c.超级列表框_列表统计, &QWidget::customContextMenuRequested, this,
            [this] { m_menus.统计数据列表->popup(QCursor::pos()); });
    connect(m_c.按钮_导出加油记录, &QPushButton::clicked, this,
            [this] { m_menus.导出->popup(QCursor::pos()); });
    connectMenus();
}

bool MainWindow::confirmClose()
{
    const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::ConfirmExit));
    return answer == MessageAnswer::Yes;
}

void MainWindow::endProgram()
{
    // exit(), not quit(): quit() would send close events and ask the question.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (confirmClose())
        event->accept();
    else
        event->ignore();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) layOut();
    return QMainWindow::eventFilter(watched, event);
}
