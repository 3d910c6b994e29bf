// The main window's layout and its two view modes.
#include "app/SharedState.h"
#include "components/plot/PlotChart.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowLayout.h"
#include "ui/ReceiveTextView.h"
#include "ui/StatusBar.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

namespace {
constexpr QSize kStandardOuterSize(640, 460);
constexpr QSize kPanelHalf(320, 220);
}  // namespace

QSize MainWindow::clientSize() const
{
    QSize size = centralWidget()->size();
    if (m_statusBar->isVisibleTo(this)) size.rheight() += m_statusBar->height();
    return size;
}

void MainWindow::layOut()
{
    const QSize client = clientSize();
    const MainWindowLayout layout = computeMainWindowLayout(client.width(), client.height());
    for (const Placement &p : layout.placements) {
        auto *w = centralWidget()->findChild<QWidget *>(p.name);
        if (!w) continue;
        const QRect r = w->geometry();
        w->setGeometry(p.left.value_or(r.left()), p.top.value_or(r.top()),
                       qMax(0, p.width.value_or(r.width())),
                       qMax(0, p.height.value_or(r.height())));
    }
    m_c.标签4->setVisible(layout.wide);
    m_c.编辑框_连续接收->setVisible(layout.wide);
    m_c.超级列表框1->header()->resizeSection(8, layout.refuelNoteColumnWidth);

    // The result pages are shorter than the tab control by its tab bar and
    // frame: keep the chart's time axis and the lists' last rows on the page.
    const int pageHeight = m_c.选择夹2->height() - m_c.选择夹2->tabBar()->sizeHint().height() - 4;
    for (QWidget *w : {static_cast<QWidget *>(m_c.iPlotX1), static_cast<QWidget *>(m_c.表格_故障码),
                       static_cast<QWidget *>(m_c.超级列表框_列表统计)}) {
        const int room = pageHeight - w->y();
        if (w->height() > room) w->resize(w->width(), qMax(0, room));
    }

    // The instrument panel stays centred on its backdrop whatever the window
    // manager does with the maximised size.
    if (!m_state.standardViewActive && m_c.图片框->isVisibleTo(this)) {
        const QSize area = centralWidget()->size();
        m_c.图片框->move(int(area.width() / 2.0 - kPanelHalf.width()),
                         int(area.height() / 2.0 - kPanelHalf.height()));
    }
}

void MainWindow::setFixedBorder(bool fixed)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (fixed) setFixedSize(size());
}

void MainWindow::showStandardView()
{
    const bool wasShown = isVisible();
    m_state.standardViewActive = true;
    m_c.图片框_背景->hide();

    setFixedBorder(false);
    if (windowFlags() & Qt::FramelessWindowHint) setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(kStandardOuterSize - frame);
    if (QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() -
             QPoint(kStandardOuterSize.width() / 2, kStandardOuterSize.height() / 2));
    }

    m_menus.markView(true);

    m_c.分组框_数据显示->show();
    m_c.选择夹1->show();
    m_c.iPlotX1->show();
    m_c.图片框->hide();
    setFixedBorder(true);
    menuBar()->show();
    m_menus.setMenusVisible(true);
    m_statusBar->show();
    m_c.标签_提示->show();
    if (wasShown) show();
    layOut();
}

void MainWindow::showInstrumentView()
{
    const bool wasShown = isVisible();
    setFixedBorder(false);
    // The geometry as well as the state: without a window manager (kiosk
    // set-ups) the state alone does not resize the window.
    if (QScreen *s = screen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    m_state.standardViewActive = false;

    m_menus.markView(false);

    m_c.分组框_数据显示->hide();
    m_c.选择夹1->hide();
    m_c.iPlotX1->hide();
    m_c.图片框->show();
    m_c.图片框_背景->show();
    if (!(windowFlags() & Qt::FramelessWindowHint)) setWindowFlag(Qt::FramelessWindowHint, true);
    m_menus.setMenusVisible(false);
    menuBar()->hide();
    m_statusBar->hide();
    if (wasShown) showMaximized();
    layOut();
    // The hint stays for 5 s; the window keeps working meanwhile.
    m_hintTimer.start();
}
