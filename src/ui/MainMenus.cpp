#include "ui/MainMenus.h"

#include <QMenu>
#include <QMenuBar>

namespace {

QAction *entry(QMenu *menu, const QString &text, QKeySequence key = {})
{
    QAction *a = menu->addAction(text);
    a->setObjectName(text);
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

QMenu *menu(QMenuBar *bar, const QString &title)
{
    QMenu *m = bar->addMenu(title);
    m->setObjectName(title);
    return m;
}

}  // namespace

void MainMenus::markView(bool standardView)
{
    标准界面->setEnabled(!standardView);
    标准界面->setChecked(standardView);
    仪表界面->setEnabled(standardView);
    仪表界面->setChecked(!standardView);
}

void MainMenus::setMenusVisible(bool visible)
{
    for (QMenu *m : {文件, 视图, 功能, 帮助}) m->menuAction()->setVisible(visible);
}

void buildMainMenus(QMenuBar *bar, MainMenus &m)
{
    m.文件 = menu(bar, QStringLiteral("文件"));
    m.打开 = entry(m.文件, QStringLiteral("打开"));
    m.保存 = entry(m.文件, QStringLiteral("保存"));
    m.文件->addSeparator();
    m.退出 = entry(m.文件, QStringLiteral("退出"));

    m.视图 = menu(bar, QStringLiteral("视图"));
    m.标准界面 = entry(m.视图, QStringLiteral("标准界面"), QKeySequence(Qt::Key_F3));
    m.仪表界面 = entry(m.视图, QStringLiteral("仪表界面"), QKeySequence(Qt::Key_F4));
    m.标准界面->setCheckable(true);
    m.仪表界面->setCheckable(true);
    m.标准界面->setChecked(true);

    m.功能 = menu(bar, QStringLiteral("功能"));
    m.接收 = entry(m.功能, QStringLiteral("接收"));
    m.波形对比 = entry(m.功能, QStringLiteral("波形对比"));
    m.波形显示 = entry(m.功能, QStringLiteral("波形显示"));
    m.功能->addSeparator();
    m.查询故障码 = entry(m.功能, QStringLiteral("查询故障码"));
    m.读取车辆故障码 = entry(m.功能, QStringLiteral("读取车辆故障码"));
    m.清除车辆故障码 = entry(m.功能, QStringLiteral("清除车辆故障码…"));
    m.功能->addSeparator();
    m.加油记录 = entry(m.功能, QStringLiteral("加油记录"));
    m.功能->addSeparator();
    m.参数设置 = entry(m.功能, QStringLiteral("参数设置"));

    m.帮助 = menu(bar, QStringLiteral("帮助"));
    m.使用说明 = entry(m.帮助, QStringLiteral("使用说明"), QKeySequence(Qt::Key_F1));
    m.关于 = entry(m.帮助, QStringLiteral("关于"), QKeySequence(Qt::Key_F2));

    m.导出 = new QMenu(QStringLiteral("导出"), bar);
    m.导出->setObjectName(QStringLiteral("导出"));
    m.导出文本格式 = entry(m.导出, QStringLiteral("导出文本格式"));
    m.导出Excel格式 = entry(m.导出, QStringLiteral("导出Excel格式"));
    m.统计数据列表 = new QMenu(QStringLiteral("统计数据列表"), bar);
    m.统计数据列表->setObjectName(QStringLiteral("统计数据列表"));
    m.载入数据 = entry(m.统计数据列表, QStringLiteral("载入数据"));
    m.导出数据Excel格式 = entry(m.统计数据列表, QStringLiteral("导出数据Excel格式"));
    m.行程报告 = entry(m.统计数据列表, QStringLiteral("行程报告"));
}
