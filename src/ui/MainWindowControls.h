#pragma once

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;
class QTreeView;
class QWidget;
class DatedChart;
class PlotChart;
class ReceiveText;
class ReceiveTextView;
class StatusBar;
class ValueDisplay;

/// Pages of the command tabs 选择夹1 and of the result tabs 选择夹2.
enum CommandPage {
    kCommandSerialPage,
    kCommandDataPage,
    kCommandCurvesPage,
    kCommandFaultPage,
    kCommandRefuelPage
};
enum ResultPage { kResultCurvesPage, kResultTablePage, kResultRefuelPage, kResultStatisticsPage };

/// Every control of the main window's client area, by its design name. Built
/// once by buildMainWindowControls; the window and its subsystems reach the
/// controls through this record (and tests through their object names).
struct MainWindowControls {
    QWidget *client = nullptr;

    // The data panel.
    QGroupBox *分组框_数据显示 = nullptr;
    QLineEdit *编辑框_转速 = nullptr;
    QLineEdit *编辑框_喷油脉宽 = nullptr;
    QLineEdit *编辑框_瞬时油耗 = nullptr;
    QLineEdit *编辑框_点火提前角 = nullptr;
    QLineEdit *编辑框_车速 = nullptr;
    QLineEdit *编辑框_里程 = nullptr;
    QLineEdit *编辑框_平均油耗 = nullptr;
    QLineEdit *编辑框_总耗油量 = nullptr;
    QLineEdit *编辑框_故障码 = nullptr;
    QLineEdit *编辑框_电瓶电压 = nullptr;
    QLineEdit *编辑框_水温 = nullptr;
    QLineEdit *编辑框_时钟 = nullptr;
    QLabel *标签_瞬时油耗2 = nullptr;
    QLabel *标签4 = nullptr;
    ReceiveTextView *编辑框_连续接收 = nullptr;

    // Command tabs.
    QTabWidget *选择夹1 = nullptr;
    QGroupBox *分组框_串口操作 = nullptr;
    QLabel *波特率标签1 = nullptr;
    QLineEdit *编辑框_串口号 = nullptr;
    QLabel *波特率标签 = nullptr;
    QComboBox *组合框_波特率 = nullptr;
    QPushButton *按钮_串口 = nullptr;
    QGroupBox *分组框_历史数据 = nullptr;
    QPushButton *按钮_波形对比 = nullptr;
    QPushButton *按钮_读取数据 = nullptr;
    QPushButton *按钮_停止读取 = nullptr;
    QPushButton *按钮_列表统计 = nullptr;
    QPushButton *按钮_保存数据 = nullptr;
    QGroupBox *分组框_波形显示 = nullptr;
    QCheckBox *选择框_车速 = nullptr;
    QCheckBox *选择框_转速 = nullptr;
    QCheckBox *选择框_喷油脉宽 = nullptr;
    QCheckBox *选择框_瞬时油耗 = nullptr;
    QLabel *透明标签_故障代码 = nullptr;
    QLineEdit *编辑框_查询故障代码 = nullptr;
    QLabel *透明标签_故障表 = nullptr;
    QComboBox *组合框_故障码 = nullptr;
    QPushButton *按钮_故障码查询 = nullptr;
    QGroupBox *分组框_加油记录 = nullptr;
    QPushButton *按钮_增加加油记录 = nullptr;
    QPushButton *按钮_删除加油记录 = nullptr;
    QPushButton *按钮_修改加油记录 = nullptr;
    QPushButton *按钮_导出加油记录 = nullptr;

    // Result tabs.
    QTabWidget *选择夹2 = nullptr;
    PlotChart *iPlotX1 = nullptr;
    // In the chart's toolbar: the replay's speed, and its pause (enabled
    // while a replay runs; checked while it is paused).
    QComboBox *组合框_回放速度 = nullptr;
    QToolButton *按钮_暂停回放 = nullptr;
    QGroupBox *分组框_单次数据 = nullptr;
    QLabel *标签_本次行驶里程 = nullptr;
    QLabel *标签_本次行驶油量 = nullptr;
    QLabel *标签_本次行驶平均油耗 = nullptr;
    QTableView *表格_故障码 = nullptr;
    QLabel *标签_故障历史 = nullptr;
    QTreeView *超级列表框_故障历史 = nullptr;
    QPushButton *按钮_清除故障历史 = nullptr;
    QTreeView *超级列表框1 = nullptr;
    DatedChart *图表_加油油耗 = nullptr;
    QGroupBox *分组框_油费统计 = nullptr;
    QLabel *标签_总里程 = nullptr;
    QLabel *标签_总耗油量 = nullptr;
    QLabel *标签_总油费 = nullptr;
    QLabel *标签_平均油费 = nullptr;
    QLabel *标签_平均油耗 = nullptr;
    QLabel *标签_平均油价 = nullptr;
    QTableView *超级列表框_列表统计 = nullptr;

    QProgressBar *进度条1 = nullptr;
    QWidget *数据源 = nullptr;

    // The instrument view.
    QWidget *图片框_背景 = nullptr;
    QWidget *图片框 = nullptr;
    QLabel *标签_提示 = nullptr;
    QToolButton *超级按钮_仪表启动 = nullptr;
    QToolButton *超级按钮_仪表切换 = nullptr;
    QToolButton *超级按钮_仪表退出 = nullptr;
    std::array<ValueDisplay *, 10> gauges{};  ///< in the slot order of the gauge table

    QTimer *时钟_标注 = nullptr;
};

/// Creates the controls as children of @p client with their design names,
/// rectangles, texts and start states.
void buildMainWindowControls(QWidget *client, MainWindowControls &c,
                             const ReceiveText &receiveText);
