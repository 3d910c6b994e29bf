#include "ui/MainWindowControls.h"

#include "components/ElidingComboBox.h"
#include "components/PortPicker.h"
#include "components/WidgetFactory.h"
#include "components/plot/DatedChart.h"
#include "components/plot/PlotChart.h"
#include "ui/CachedFrameGroupBox.h"
#include "ui/CachedPanelStyle.h"
#include "ui/MainWindowLayout.h"
#include "ui/ReceiveTextView.h"
#include "ui/WrappingButton.h"
#include "ui/WrappingTabWidget.h"
#include "ui/instruments/InstrumentPanelDesign.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

using widgets::make;

QLabel *label(QWidget *parent, const char16_t *name, const QString &text, QRect rect)
{
    auto *l = make<QLabel>(parent, name, rect);
    l->setText(text);
    return l;
}

QPushButton *button(QWidget *parent, const char16_t *name, const QString &text, QRect rect)
{
    auto *b = make<QPushButton>(parent, name, rect);
    b->setText(text);
    return b;
}

// A button whose caption may take two lines (the narrow command pages),
// given as its words: lines break between them.
QPushButton *wrappingButton(QWidget *parent, const char16_t *name, const QStringList &words,
                            QRect rect)
{
    auto *b = make<WrappingButton>(parent, name, rect);
    b->setCaptionWords(words);
    return b;
}

QGroupBox *group(QWidget *parent, const char16_t *name, const QString &title, QRect rect)
{
    auto *g = make<QGroupBox>(parent, name, rect);
    g->setTitle(title);
    return g;
}

// An untitled group whose contents change with every reading.
QGroupBox *liveGroup(QWidget *parent, const char16_t *name, QRect rect)
{
    return make<CachedFrameGroupBox>(parent, name, rect);
}

QWidget *page(QTabWidget *tabs, const QString &title)
{
    auto *p = new QWidget(tabs);
    tabs->addTab(p, title);
    return p;
}

// What every report-style list has: the column headings (on an empty model
// until its owner sets its own), alternating rows, whole-row selection, no
// editing.
void setUpReportList(QAbstractItemView *view, const QStringList &columns)
{
    auto *model = new QStandardItemModel(0, static_cast<int>(columns.size()), view);
    model->setHorizontalHeaderLabels(columns);
    view->setModel(model);
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// A report-style list with the given column headings.
QTreeView *listView(QWidget *parent, const char16_t *name, QRect rect, const QStringList &columns)
{
    auto *view = make<QTreeView>(parent, name, rect);
    setUpReportList(view, columns);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    return view;
}

// A list for a million rows: a table view drawn like the lists above. A
// tree view keeps an entry per row and walks them all whenever rows are
// added; a table view with fixed row heights keeps nothing per row.
QTableView *longListView(QWidget *parent, const char16_t *name, QRect rect,
                         const QStringList &columns)
{
    auto *view = make<QTableView>(parent, name, rect);
    setUpReportList(view, columns);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setHighlightSections(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    return view;
}

// One row of the data panel: caption label (left of the field from
// @p captionLeft), 55 x 20 field, unit label right of it.
QLineEdit *fieldRow(QGroupBox *box, const char16_t *captionName, const QString &caption,
                    int captionLeft, const char16_t *fieldName, QPoint at,
                    const char16_t *unitName = nullptr, const QString &unit = {},
                    QLabel **unitLabel = nullptr)
{
    label(box, captionName, caption, QRect(captionLeft, at.y() + 2, at.x() - captionLeft, 18));
    auto *field = make<QLineEdit>(box, fieldName, QRect(at, QSize(55, 20)));
    field->setReadOnly(true);  // it shows readings; nothing typed there is used
    if (unitName) {
        QLabel *u = label(box, unitName, unit, QRect(at.x() + 58, at.y() + 2, 60, 18));
        if (unitLabel) *unitLabel = u;
    }
    return field;
}

void buildDataPanel(QWidget *client, MainWindowControls &c, const ReceiveText &receiveText)
{
    auto *box = liveGroup(client, u"分组框_数据显示", QRect(5, -4, 499, 148));
    c.分组框_数据显示 = box;
    c.编辑框_转速 = fieldRow(box, u"标签_转速", QStringLiteral("转    速："), 13, u"编辑框_转速",
                             {65, 18}, u"标签6", QStringLiteral("转/分"));
    c.编辑框_喷油脉宽 = fieldRow(box, u"标签10", QStringLiteral("喷油脉宽："), 13,
                                 u"编辑框_喷油脉宽", {65, 47}, u"标签8", QStringLiteral("ms"));
    c.编辑框_瞬时油耗 =
        fieldRow(box, u"标签_瞬时油耗", QStringLiteral("瞬时油耗："), 13, u"编辑框_瞬时油耗",
                 {65, 76}, u"标签_瞬时油耗2", QStringLiteral("L/100km"), &c.标签_瞬时油耗2);
    c.编辑框_点火提前角 = fieldRow(box, u"标签_点火提前角", QStringLiteral("点火提前角："), 5,
                                   u"编辑框_点火提前角", {65, 107}, u"标签7", QStringLiteral("度"));
    c.编辑框_车速 = fieldRow(box, u"标签_车速", QStringLiteral("车    速："), 176, u"编辑框_车速",
                             {237, 18}, u"标签11", QStringLiteral("公里/小时"));
    c.编辑框_里程 = fieldRow(box, u"标签_里程", QStringLiteral("里    程："), 176, u"编辑框_里程",
                             {237, 47}, u"标签12", QStringLiteral("公  里"));
    c.编辑框_平均油耗 =
        fieldRow(box, u"标签_平均油耗1", QStringLiteral("平均油耗："), 176, u"编辑框_平均油耗",
                 {237, 77}, u"标签1", QStringLiteral("L/100km"));
    c.编辑框_总耗油量 = fieldRow(box, u"标签_总耗油量1", QStringLiteral("总耗油量："), 176,
                                 u"编辑框_总耗油量", {237, 107}, u"标签20", QStringLiteral("升"));
    c.编辑框_故障码 = fieldRow(box, u"标签_故障码", QStringLiteral("故 障 码："), 359,
                               u"编辑框_故障码", {421, 18});
    c.编辑框_电瓶电压 = fieldRow(box, u"标签_电瓶电压", QStringLiteral("电瓶电压："), 359,
                                 u"编辑框_电瓶电压", {421, 47}, u"标签", QStringLiteral("V"));
    c.编辑框_水温 = fieldRow(box, u"标签_水温", QStringLiteral("水    温："), 359, u"编辑框_水温",
                             {421, 77}, u"标签5", QStringLiteral("度"));
    c.编辑框_时钟 =
        fieldRow(box, u"标签17", QStringLiteral("时    钟："), 359, u"编辑框_时钟", {421, 107});
    // The fields' texts change with every reading; their frames do not. The
    // style is made after the fields, so that it outlives them.
    auto *panels = new CachedPanelStyle;
    panels->setParent(box);
    for (QLineEdit *field : box->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        field->setStyle(panels);

    c.标签4 = label(box, u"标签4", QStringLiteral("行车电脑\r\n 数  值 "), QRect(5, 143, 61, 42));
    c.编辑框_连续接收 = new ReceiveTextView(receiveText, box);
    c.编辑框_连续接收->setObjectName(QStringLiteral("编辑框_连续接收"));
    c.编辑框_连续接收->setGeometry(79, 137, 420, 56);
    c.标签4->hide();
    c.编辑框_连续接收->hide();
}

void buildCommandTabs(QWidget *client, MainWindowControls &c)
{
    // Five captions do not fit one row of the narrow control: the tabs wrap
    // onto two rows rather than hide behind scroll arrows.
    c.选择夹1 = make<WrappingTabWidget>(client, u"选择夹1", QRect(506, 0, 120, 141));

    QWidget *serial = page(c.选择夹1, QStringLiteral("串口"));
    auto *g = group(serial, u"分组框_串口操作", QStringLiteral("串口操作"), QRect(8, 6, 105, 110));
    c.分组框_串口操作 = g;
    c.波特率标签1 = label(g, u"波特率标签1", QStringLiteral("COM"), QRect(10, 19, 30, 20));
    c.编辑框_串口号 = make<QLineEdit>(g, u"编辑框_串口号", QRect(41, 19, 55, 20));
    c.编辑框_串口号->setText(QStringLiteral("1"));
    new PortPicker(c.编辑框_串口号);
    c.波特率标签 = label(g, u"波特率标签", QStringLiteral("波特率"), QRect(3, 43, 40, 20));
    c.组合框_波特率 = make<QComboBox>(g, u"组合框_波特率", QRect(41, 46, 60, 20));
    c.组合框_波特率->addItems({"75", "110", "134", "150", "300", "600", "1200", "1800", "2400",
                               "4800", "7200", "9600", "14400", "19200", "38400", "57600", "115200",
                               "128000"});
    c.组合框_波特率->setCurrentText(QStringLiteral("1200"));
    c.按钮_串口 = button(g, u"按钮_串口", QStringLiteral("启动"), QRect(9, 74, 88, 28));

    QWidget *data = page(c.选择夹1, QStringLiteral("数据"));
    g = group(data, u"分组框_历史数据", QStringLiteral("历史数据操作"), QRect(4, 4, 112, 108));
    c.分组框_历史数据 = g;
    c.按钮_波形对比 =
        wrappingButton(g, u"按钮_波形对比",
                       {QStringLiteral("波形"), QStringLiteral("数据"), QStringLiteral("对比")},
                       QRect(5, 22, 45, 36));
    c.按钮_读取数据 =
        wrappingButton(g, u"按钮_读取数据",
                       {QStringLiteral("读取"), QStringLiteral("数据"), QStringLiteral("文件")},
                       QRect(57, 22, 45, 36));
    c.按钮_停止读取 =
        wrappingButton(g, u"按钮_停止读取",
                       {QStringLiteral("停止"), QStringLiteral("数据"), QStringLiteral("读取")},
                       QRect(57, 22, 45, 36));
    c.按钮_停止读取->hide();
    c.按钮_列表统计 =
        wrappingButton(g, u"按钮_列表统计",
                       {QStringLiteral("统计"), QStringLiteral("数据"), QStringLiteral("列表")},
                       QRect(5, 63, 45, 36));
    c.按钮_保存数据 =
        wrappingButton(g, u"按钮_保存数据",
                       {QStringLiteral("保存"), QStringLiteral("数据"), QStringLiteral("文件")},
                       QRect(57, 63, 45, 36));

    QWidget *curves = page(c.选择夹1, QStringLiteral("波形"));
    g = group(curves, u"分组框_波形显示", QStringLiteral("波形显示选择"), QRect(8, 6, 105, 110));
    c.分组框_波形显示 = g;
    const auto check = [g](const char16_t *name, const QString &text, QPoint at) {
        auto *box = make<QCheckBox>(g, name, QRect(at, QSize(78, 20)));
        box->setText(text);
        box->setChecked(true);
        return box;
    };
    c.选择框_车速 = check(u"选择框_车速", QStringLiteral("车速"), {22, 20});
    c.选择框_转速 = check(u"选择框_转速", QStringLiteral("转速"), {22, 41});
    c.选择框_喷油脉宽 = check(u"选择框_喷油脉宽", QStringLiteral("喷油脉宽"), {22, 62});
    c.选择框_瞬时油耗 = check(u"选择框_瞬时油耗", QStringLiteral("瞬时油耗"), {22, 84});

    QWidget *faults = page(c.选择夹1, QStringLiteral("故障码"));
    c.透明标签_故障代码 =
        label(faults, u"透明标签_故障代码", QStringLiteral("故障代码："), QRect(12, 3, 70, 20));
    c.编辑框_查询故障代码 = make<QLineEdit>(faults, u"编辑框_查询故障代码", QRect(15, 25, 90, 20));
    c.透明标签_故障表 =
        label(faults, u"透明标签_故障表", QStringLiteral("故 障 表："), QRect(15, 43, 70, 20));
    c.组合框_故障码 = make<ElidingComboBox>(faults, u"组合框_故障码", QRect(15, 65, 90, 20));
    c.组合框_故障码->addItems(
        {QStringLiteral("BOSCH和捷达故障码表"), QStringLiteral("OBD－II标准故障码表")});
    // The narrow page cannot show a whole table name in the closed box: it
    // ends the name with "…", its list opens wide enough for both names, and
    // the tip names the choice.
    c.组合框_故障码->view()->setMinimumWidth(c.组合框_故障码->view()->sizeHintForColumn(0) + 24);
    c.组合框_故障码->setToolTip(c.组合框_故障码->currentText());
    QObject::connect(c.组合框_故障码, &QComboBox::currentTextChanged, c.组合框_故障码,
                     &QWidget::setToolTip);
    c.按钮_故障码查询 =
        button(faults, u"按钮_故障码查询", QStringLiteral("查询"), QRect(14, 89, 90, 24));

    QWidget *refuel = page(c.选择夹1, QStringLiteral("加油记录"));
    g = group(refuel, u"分组框_加油记录", QStringLiteral("加油记录表"), QRect(4, 4, 112, 108));
    c.分组框_加油记录 = g;
    c.按钮_增加加油记录 =
        button(g, u"按钮_增加加油记录", QStringLiteral("增加"), QRect(5, 22, 45, 36));
    c.按钮_删除加油记录 =
        button(g, u"按钮_删除加油记录", QStringLiteral("删除"), QRect(57, 22, 45, 36));
    c.按钮_修改加油记录 =
        button(g, u"按钮_修改加油记录", QStringLiteral("修改"), QRect(5, 63, 45, 36));
    c.按钮_导出加油记录 =
        button(g, u"按钮_导出加油记录", QStringLiteral("导出"), QRect(57, 63, 45, 36));
}

void buildResultTabs(QWidget *client, MainWindowControls &c)
{
    c.选择夹2 = make<QTabWidget>(client, u"选择夹2", QRect(3, 144, 630, 260));

    QWidget *curves = page(c.选择夹2, QStringLiteral("曲线"));
    c.iPlotX1 = new PlotChart(curves);
    c.iPlotX1->setObjectName(QStringLiteral("iPlotX1"));
    c.iPlotX1->setGeometry(227, 3, 626, 260);
    // The trip summary stands in the chart's toolbar row, made tall enough
    // for it; its labels have room for a long trip with its units.
    c.iPlotX1->toolBar()->setFixedHeight(kTripGroupHeight + 6);
    // The replay's speed and pause beside the print preview: in every layout
    // this row has room for them, left of the trip summary.
    c.组合框_回放速度 = new QComboBox;
    c.组合框_回放速度->setObjectName(QStringLiteral("组合框_回放速度"));
    c.组合框_回放速度->addItems({QStringLiteral("最快"), QStringLiteral("实时"),
                                 QStringLiteral("×4"), QStringLiteral("×16")});
    c.组合框_回放速度->setToolTip(
        QStringLiteral("回放速度：最快，或按记录时的速度（实时）及其4倍、16倍"));
    c.组合框_回放速度->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    c.iPlotX1->toolBar()->addWidget(c.组合框_回放速度);
    c.按钮_暂停回放 = new QToolButton;
    c.按钮_暂停回放->setObjectName(QStringLiteral("按钮_暂停回放"));
    c.按钮_暂停回放->setText(QStringLiteral("暂停"));
    c.按钮_暂停回放->setToolTip(QStringLiteral("暂停或继续回放"));
    c.按钮_暂停回放->setCheckable(true);
    c.按钮_暂停回放->setAutoRaise(false);  // a button, like the print preview beside it
    c.按钮_暂停回放->setEnabled(false);
    c.iPlotX1->toolBar()->addWidget(c.按钮_暂停回放);
    auto *trip = group(curves, u"分组框_单次数据", QStringLiteral("本次行驶情况"),
                       QRect(288, 4, kTripGroupWidth, kTripGroupHeight));
    c.分组框_单次数据 = trip;
    c.标签_本次行驶里程 =
        label(trip, u"标签_本次行驶里程", QStringLiteral("里程：  0 km"), QRect(8, 18, 118, 18));
    c.标签_本次行驶油量 =
        label(trip, u"标签_本次行驶油量", QStringLiteral("油量：  0 L"), QRect(130, 18, 108, 18));
    c.标签_本次行驶平均油耗 =
        label(trip, u"标签_本次行驶平均油耗", QStringLiteral("平均油耗：  0 L/100km"),
              QRect(242, 18, 150, 18));

    QWidget *table = page(c.选择夹2, QStringLiteral("表格"));
    c.表格_故障码 = make<QTableView>(table, u"表格_故障码", QRect(35, 3, 622, 260));
    c.表格_故障码->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Below the lookup: the history of the fault codes the trip computer
    // reported, newest first (columns set by its owner).
    c.标签_故障历史 = label(table, u"标签_故障历史", QString(), QRect(3, 130, 400, 18));
    c.超级列表框_故障历史 = listView(table, u"超级列表框_故障历史", QRect(3, 150, 622, 100),
                                     {"日期时间", "故障代码", "里程表", "故障含义"});
    c.按钮_清除故障历史 =
        button(table, u"按钮_清除故障历史", QStringLiteral("清除历史"), QRect(545, 127, 80, 22));

    QWidget *refuel = page(c.选择夹2, QStringLiteral("加油记录"));
    c.超级列表框1 = listView(
        refuel, u"超级列表框1", QRect(18, 3, 622, 181),
        {"ID", "日期", "里程表", "行驶里程", "加油量", "单价", "总金额", "燃油类型", "备注"});
    c.超级列表框1->setColumnWidth(0, 0);
    c.超级列表框1->header()->hideSection(0);
    // Beside the list: consumption per fill and price per litre by date.
    c.图表_加油油耗 = make<DatedChart>(refuel, u"图表_加油油耗", QRect(380, 3, 260, 181));
    auto *stats = group(refuel, u"分组框_油费统计", QString(), QRect(18, 186, 622, 64));
    c.分组框_油费统计 = stats;
    c.标签_总里程 =
        label(stats, u"标签_总里程", QStringLiteral("总 里 程："), QRect(10, 12, 190, 18));
    c.标签_总耗油量 =
        label(stats, u"标签_总耗油量", QStringLiteral("总耗油量："), QRect(210, 12, 190, 18));
    c.标签_总油费 =
        label(stats, u"标签_总油费", QStringLiteral("总 油 费："), QRect(410, 12, 190, 18));
    c.标签_平均油费 =
        label(stats, u"标签_平均油费", QStringLiteral("平均油费："), QRect(10, 38, 190, 18));
    c.标签_平均油耗 =
        label(stats, u"标签_平均油耗", QStringLiteral("平均油耗："), QRect(210, 38, 190, 18));
    c.标签_平均油价 =
        label(stats, u"标签_平均油价", QStringLiteral("平均油价："), QRect(410, 38, 190, 18));

    QWidget *list = page(c.选择夹2, QStringLiteral("列表统计"));
    c.超级列表框_列表统计 =
        longListView(list, u"超级列表框_列表统计", QRect(5, 8, 616, 224),
                     {"序号", "故障码", "电瓶电压", "水温", "转速", "点火提前角", "喷油脉宽",
                      "瞬时油耗", "车速", "里程", "总耗油量", "平均油耗", "时钟"});
    c.超级列表框_列表统计->setContextMenuPolicy(Qt::CustomContextMenu);
}

QToolButton *panelButton(QWidget *panel, const char16_t *name, const QString &text,
                         const QString &tip, int left)
{
    auto *b = make<QToolButton>(panel, name, QRect(left, 436, 40, 24));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

void buildInstrumentView(QWidget *client, MainWindowControls &c)
{
    c.图片框_背景 = make<QWidget>(client, u"图片框_背景", QRect(480, 120, 24, 24));
    c.图片框_背景->setAutoFillBackground(true);
    QPalette backdrop = c.图片框_背景->palette();
    backdrop.setColor(QPalette::Window, QColor(12, 12, 14));
    c.图片框_背景->setPalette(backdrop);
    c.图片框_背景->hide();

    c.图片框 = make<QWidget>(client, u"图片框", QRect(569, 344, 640, 460));
    c.图片框->setAutoFillBackground(true);
    QPalette panel = c.图片框->palette();
    panel.setColor(QPalette::Window, Qt::black);
    panel.setColor(QPalette::WindowText, Qt::white);
    c.图片框->setPalette(panel);
    c.gauges = createPanelInstruments(c.图片框).displays;

    // The curves go on recording in this view: the hint says so, and how
    // to get back to them.
    c.标签_提示 =
        label(c.图片框, u"标签_提示",
              QStringLiteral("提示：仪表界面中曲线照常记录，按 F3 返回标准界面查看曲线。"),
              QRect(9, 1, 630, 40));
    c.标签_提示->setAlignment(Qt::AlignCenter);
    QPalette hint = c.标签_提示->palette();
    hint.setColor(QPalette::WindowText, QColor(255, 200, 0));
    c.标签_提示->setPalette(hint);

    c.超级按钮_仪表启动 = panelButton(c.图片框, u"超级按钮_仪表启动", QStringLiteral("启动"),
                                      QStringLiteral("启用/关闭 端口接收"), 4);
    c.超级按钮_仪表切换 = panelButton(c.图片框, u"超级按钮_仪表切换", QStringLiteral("视图"),
                                      QStringLiteral("标准界面 F3"), 50);
    c.超级按钮_仪表退出 = panelButton(c.图片框, u"超级按钮_仪表退出", QStringLiteral("退出"),
                                      QStringLiteral("退出软件"), 97);
    c.图片框->hide();
}

}  // namespace

void buildMainWindowControls(QWidget *client, MainWindowControls &c, const ReceiveText &receiveText)
{
    c.client = client;
    buildInstrumentView(client, c);
    buildDataPanel(client, c, receiveText);
    buildCommandTabs(client, c);
    buildResultTabs(client, c);

    c.进度条1 = make<QProgressBar>(client, u"进度条1", QRect(0, 404, 635, 5));
    c.进度条1->setTextVisible(false);
    c.进度条1->hide();
    c.数据源 = make<QWidget>(client, u"数据源", QRect(288, 120, 132, 22));
    c.数据源->hide();

    c.时钟_标注 = new QTimer(client);
    c.时钟_标注->setObjectName(QStringLiteral("时钟_标注"));

    // The backdrop covers the standard controls in the instrument view and
    // the panel lies above it.
    c.图片框_背景->raise();
    c.图片框->raise();
}
