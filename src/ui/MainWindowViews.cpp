// The main window's layout and its two view modes.
#include "components/plot/DatedChart.h"
#include "components/plot/PlotChart.h"
#include "ui/AdaptiveLayout.h"
#include "ui/LiveDisplay.h"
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

#include <utility>

namespace {
constexpr QSize kStandardOuterSize(640, 460);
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
        // A name the window does not have is a slip in the layout's table.
        if (!w) qFatal("the main window's layout names no control %s", qPrintable(p.name));
        const QRect r = w->geometry();
        w->setGeometry(p.left.value_or(r.left()), p.top.value_or(r.top()),
                       qMax(0, p.width.value_or(r.width())),
                       qMax(0, p.height.value_or(r.height())));
    }
    m_c.标签4->setVisible(layout.wide);
    m_c.编辑框_连续接收->setVisible(layout.wide);
    m_c.超级列表框1->header()->resizeSection(8, layout.refuelNoteColumnWidth);

    layOutDataPanel(m_c.分组框_数据显示, layout.wide);

    // The result pages are shorter than the tab control by its tab bar and
    // frame: keep the chart's time axis, the lists' last rows and the
    // refuelling statistics on the page.
    const int pageHeight = m_c.选择夹2->height() - m_c.选择夹2->tabBar()->sizeHint().height() - 4;
    const int pageWidth = m_c.选择夹2->width() - 4;
    // The refuelling statistics keep their height at the page's foot.
    QWidget *refuelStats = m_c.分组框_油费统计;
    const int statsTop = qMax(m_c.超级列表框1->y(), pageHeight - refuelStats->height() - 2);
    if (refuelStats->y() > statsTop) {
        refuelStats->move(refuelStats->x(), statsTop);
        m_c.超级列表框1->resize(m_c.超级列表框1->width(),
                                qMax(0, statsTop - 5 - m_c.超级列表框1->y()));
    }
    for (QWidget *w :
         {static_cast<QWidget *>(m_c.iPlotX1), static_cast<QWidget *>(m_c.表格_故障码),
          static_cast<QWidget *>(m_c.超级列表框_列表统计), static_cast<QWidget *>(m_c.超级列表框1),
          static_cast<QWidget *>(m_c.分组框_油费统计),
          static_cast<QWidget *>(m_c.超级列表框_故障历史),
          static_cast<QWidget *>(m_c.图表_加油油耗)}) {
        const int height = qMin(w->height(), pageHeight - w->y());
        const int width = qMin(w->width(), pageWidth - w->x() - 1);
        w->resize(qMax(0, width), qMax(0, height));
    }  // The economy chart stands beside the refuelling list, as tall as it.
    m_c.图表_加油油耗->resize(m_c.图表_加油油耗->width(), m_c.超级列表框1->height());

    // The instrument panel fills its backdrop as far as its proportions
    // allow, whatever the window manager does with the maximised size.
    if (!m_options.standardViewActive() && m_c.图片框->isVisibleTo(this))
        scaleInstrumentPanel(m_c.图片框, centralWidget()->size());
}

void MainWindow::setResizableFrom(QSize minimum)
{
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumSize(minimum);
}

void MainWindow::showStandardView()
{
    const bool wasShown = isVisible();
    m_options.setStandardViewActive(true);
    m_c.图片框_背景->hide();

    setResizableFrom(QSize(0, 0));
    if (windowFlags() & Qt::FramelessWindowHint) setWindowFlag(Qt::FramelessWindowHint, false);
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    const QSize frame = frameGeometry().size() - geometry().size();
    const auto left = std::exchange(m_standardPlacement, std::nullopt);
    if (left) {
        // Back from the instrument view: the window as the user left it.
        setGeometry(left->normalGeometry);
    } else {
        resize(kStandardOuterSize - frame);
        if (QScreen *s = screen()) {
            const QRect avail = s->availableGeometry();
            move(avail.center() -
                 QPoint(kStandardOuterSize.width() / 2, kStandardOuterSize.height() / 2));
        }
    }

    m_menus.markView(true);

    m_c.分组框_数据显示->show();
    m_c.选择夹1->show();
    m_c.iPlotX1->show();
    m_c.图片框->hide();
    // The user may resize and maximise the window; the compact layout needs
    // the opening size at least.
    setResizableFrom(kStandardOuterSize - frame);
    menuBar()->show();
    m_menus.setMenusVisible(true);
    m_statusBar->show();
    m_c.标签_提示->show();
    if (left && left->maximized)
        wasShown ? showMaximized() : setWindowState(windowState() | Qt::WindowMaximized);
    else if (wasShown)
        show();
    layOut();
    m_live->flush();  // the fields were left alone while hidden
}

void MainWindow::showInstrumentView()
{
    const bool wasShown = isVisible();
    // What the standard view comes back to.
    if (m_options.standardViewActive() && wasShown)
        m_standardPlacement = StandardPlacement{normalGeometry(), isMaximized()};
    setResizableFrom(QSize(0, 0));
    // The geometry as well as the state: without a window manager (kiosk
    // set-ups) the state alone does not resize the window.
    if (QScreen *s = screen()) setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    m_options.setStandardViewActive(false);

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
