#pragma once

class QAction;
class QMenu;
class QMenuBar;

/// The main window's menu bar and pop-up menus, by their captions.
struct MainMenus {
    QMenu *文件 = nullptr;
    QAction *打开 = nullptr;
    QAction *保存 = nullptr;
    QAction *退出 = nullptr;

    QMenu *视图 = nullptr;
    QAction *标准界面 = nullptr;  // F3
    QAction *仪表界面 = nullptr;  // F4

    QMenu *功能 = nullptr;
    QAction *接收 = nullptr;
    QAction *波形对比 = nullptr;
    QAction *波形显示 = nullptr;
    QAction *查询故障码 = nullptr;
    QAction *读取车辆故障码 = nullptr;  // through an OBD-II adapter
    QAction *清除车辆故障码 = nullptr;
    QAction *加油记录 = nullptr;
    QAction *参数设置 = nullptr;

    QMenu *帮助 = nullptr;
    QAction *使用说明 = nullptr;  // F1
    QAction *关于 = nullptr;      // F2

    // Pop-up menus, not on the menu bar.
    QMenu *导出 = nullptr;
    QAction *导出文本格式 = nullptr;
    QAction *导出Excel格式 = nullptr;
    QMenu *统计数据列表 = nullptr;
    QAction *载入数据 = nullptr;
    QAction *导出数据Excel格式 = nullptr;
    QAction *行程报告 = nullptr;

    /// Shows or hides the four menus of the bar.
    void setMenusVisible(bool visible);
    /// Marks the view shown: its entry checked and disabled, the other's
    /// unchecked and enabled.
    void markView(bool standardView);
};

/// Fills @p bar with the menus and creates the pop-up menus (parented to it).
void buildMainMenus(QMenuBar *bar, MainMenus &m);
