// Every text of every window fits its control at the shipped font, in both
// views, on every page of both tab controls, in the compact and the wide
// layout, with long readings shown; and nothing lies past the right or
// bottom edge of its page, group or window.
#include "common/ProgramFiles.h"
#include "components/ElidingComboBox.h"
#include "components/SoundPlayer.h"
#include "recording/WaveCompareWindow.h"
#include "refuel/RefuelLog.h"
#include "refuel/RefuelWindow.h"
#include "settings/SettingsWindow.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"
#include "ui/WrappingButton.h"
#include "ui/WrappingTabWidget.h"

#include <qcustomplot.h>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Falls back to the class name so that a report about an unnamed widget still says what it is.
QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// Controls whose inner widgets are their own business (lists, editors, the
// chart's plot, drop-down boxes).
bool insideCompoundControl(const QWidget *w)
{
    // Starts at the parent, so a list or combo box is itself still examined and only what lies
    // inside it is left out. The walk ends at the window, since widgets beyond it do not enclose
    // this one on screen.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QCustomPlot *>(p))
            return true;
        if (p->isWindow()) break;
    }
    return false;
}

// Drops carriage returns and the ampersands with which Qt marks shortcut letters, as neither takes
// up room on screen.
QString plain(QString text)
{
    return text.remove(QLatin1Char('\r')).remove(QLatin1Char('&'));
}

// The room a text's glyphs take: its advance, and its lines' height without
// the blank the font keeps above and below Chinese glyphs (a label of 15
// pixels shows a line of 18 in full).
QSize inkSize(const QFontMetrics &fm, const QString &text)
{
    const int blank = fm.height() - fm.tightBoundingRect(QStringLiteral("国")).height();
    const QSize size = fm.size(0, text);
    return {size.width(), size.height() - blank};
}

// Why the text of @p w does not fit, or an empty string.
QString textProblem(QWidget *w)
{
    // The first matching branch decides. A qobject_cast to a base class also accepts its
    // subclasses, so the project's own wrapping classes have to be tried ahead of the Qt classes.
    const QFontMetrics fm = w->fontMetrics();
    // An exact fit passes, and one dimension too small is enough to fail: a text needing 60x15 in
    // a room of 60x14 is reported with both sizes.
    const auto tooSmall = [&](const QString &text, QSize need, QSize room) {
        if (need.width() <= room.width() && need.height() <= room.height()) return QString();
        return QStringLiteral("“%1” needs %2x%3, has %4x%5")
            .arg(text)
            .arg(need.width())
            .arg(need.height())
            .arg(room.width())
            .arg(room.height());
    };

    if (auto *label = qobject_cast<QLabel *>(w)) {
        // A label with word wrap has no single width to compare, so it is passed over like an
        // empty one.
        if (label->text().isEmpty() || label->wordWrap()) return {};
        const QString text = plain(label->text());
        // The contents rectangle lies inside the frame, and the label's margin comes off on all
        // four sides: 100x20 with a margin of 2 leaves 96x16.
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        return tooSmall(text, inkSize(fm, text), room.size());
    }
    if (auto *button = qobject_cast<WrappingButton *>(w)) {
        const QRect room = button->captionRect();
        // The caption is broken at the width it really has. The widest resulting line and the
        // height of all lines together then have to fit, which catches both a word too long to
        // break and one line too many.
        const QStringList lines = button->captionLines(fm, room.width());
        int widest = 0;
        for (const QString &line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
        return tooSmall(button->text(), {widest, WrappingButton::linesHeight(fm, lines.size())},
                        room.size());
    }
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        // The widget's own initStyleOption() is protected, so the option is filled by hand.
        // initFrom() copies state, rectangle and font metrics but not the text.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QString text = plain(button->text());
        return tooSmall(text, inkSize(fm, text), room.size());
    }
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        // Both classes derive from QAbstractButton, so this cast is valid after either check
        // above.
        auto *button = static_cast<QAbstractButton *>(w);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect room = button->style()->subElementRect(qobject_cast<QCheckBox *>(w)
                                                               ? QStyle::SE_CheckBoxContents
                                                               : QStyle::SE_RadioButtonContents,
                                                           &option, button);
        const QString text = plain(button->text());
        // Only the part of the style's text area that lies within the button can be seen, so only
        // that part counts as room.
        return tooSmall(text, inkSize(fm, text), room.intersected(button->rect()).size());
    }
    if (auto *button = qobject_cast<QToolButton *>(w)) {
        if (button->text().isEmpty()) return {};
        // The size hint is the need here, since it includes the padding around the text. Buttons
        // without text are skipped above.
        return tooSmall(button->text(), button->sizeHint(), button->size());
    }
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        if (box->title().isEmpty()) return {};
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        // Title and frame are both requested because the style places the title in relation to the
        // frame.
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                         QStyle::SC_GroupBoxLabel, box);
        const QString text = plain(box->title());
        // Clipped to the box, so a title running past its edge is measured by what remains
        // visible.
        return tooSmall(text, inkSize(fm, text), label.intersected(box->rect()).size());
    }
    if (auto *bar = qobject_cast<WrappingTabBar *>(w)) {
        // Each tab must lie inside the bar and also be as large as its own hint. The first problem
        // found stands for the whole bar.
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->wrappedTabRect(i);
            if (!bar->rect().contains(tab))
                return QStringLiteral("tab “%1” lies outside the bar").arg(bar->tabText(i));
            const QString problem = tooSmall(bar->tabText(i), bar->tabSizeHint(i), tab.size());
            if (!problem.isEmpty()) return problem;
        }
        return {};
    }
    if (auto *bar = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < bar->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            if (!bar->rect().contains(tab))
                return QStringLiteral("tab “%1” lies outside the bar").arg(bar->tabText(i));
            const QString text = plain(bar->tabText(i));
            const QString problem = tooSmall(text, inkSize(fm, text), tab.size());
            if (!problem.isEmpty()) return problem;
        }
    }
    return {};
}

// Every problem of the visible controls of @p top: texts that do not fit,
// controls past the right or bottom edge of their page, group or window.
QStringList problemsOf(QWidget *top)
{
    QStringList problems;
    // The search covers all descendants, but not the top widget itself.
    for (QWidget *w : top->findChildren<QWidget *>()) {
        // isVisible() is false for anything under a hidden parent, so only the current pages are
        // examined. Callers must show the window and turn the pages themselves.
        if (!w->isVisible() || insideCompoundControl(w)) continue;
        if (w->objectName().startsWith(QLatin1String("qt_"))) continue;  // Qt's own helpers
        const QString problem = textProblem(w);
        if (!problem.isEmpty()) problems << nameOf(w) + QStringLiteral(": ") + problem;

        const QWidget *parent = w->parentWidget();
        // Only these kinds of control are held to their parent's edges. The chart is recognised by
        // class name, which needs no include of its header.
        const bool formControl = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
                                 qobject_cast<QGroupBox *>(w) || qobject_cast<QLineEdit *>(w) ||
                                 qobject_cast<QComboBox *>(w) ||
                                 qobject_cast<QAbstractScrollArea *>(w) ||
                                 qobject_cast<QTabWidget *>(w) || w->inherits("PlotChart");
        // Tool bars and status bars arrange their children themselves, so those are exempt.
        if (formControl && parent && !qobject_cast<const QToolBar *>(parent) &&
            !qobject_cast<const QStatusBar *>(parent)) {
            const QRect r = w->geometry();
            // QRect::right() is x + width - 1, hence the - 1 on the other side. A control 100 wide
            // at x = 0 in a parent 100 wide gives 99 > 99 and passes; at x = 1 it is reported.
            if (r.right() > parent->width() - 1 || r.bottom() > parent->height() - 1)
                problems << QStringLiteral("%1: %2,%3 %4x%5 reaches past %6 (%7x%8)")
                                .arg(nameOf(w))
                                .arg(r.x())
                                .arg(r.y())
                                .arg(r.width())
                                .arg(r.height())
                                .arg(nameOf(parent))
                                .arg(parent->width())
                                .arg(parent->height());
        }
    }
    return problems;
}

class TextsFit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped settings are copied before the window is built on that folder, and working
        // on a copy leaves the original file alone.
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        files.programFolder = dir.path();
        window = std::make_unique<MainWindow>(files, dialogs);
        // Needed for the whole check: widgets in a window that was never shown count as invisible
        // and would be skipped.
        window->show();
        window->showStandardView();
        showLongValues();
    }

    template <typename T = QWidget>
    T *child(const char *name) const
    {
        // Null when no child has this name and type. Callers use the result directly, so a control
        // renamed in the window must be renamed here too.
        return window->findChild<T *>(QString::fromUtf8(name));
    }

    // The longest readings and results a user meets.
    void showLongValues()
    {
        const std::pair<const char *, const char *> fields[] = {
            {"编辑框_转速", "7999"},          {"编辑框_喷油脉宽", "19.99"},
            {"编辑框_瞬时油耗", "99.99"},     {"编辑框_点火提前角", "-12.5"},
            {"编辑框_车速", "199"},           {"编辑框_里程", "99999.9"},
            {"编辑框_平均油耗", "999.99"},    {"编辑框_总耗油量", "999.99"},
            {"编辑框_故障码", "P0300"},       {"编辑框_电瓶电压", "14.375"},
            {"编辑框_水温", "105.5"},         {"编辑框_时钟", "23：59"},
            {"编辑框_串口号", "/dev/ttyUSB0"}};
        for (auto [name, value] : fields) child<QLineEdit>(name)->setText(QString::fromUtf8(value));
        // These texts include their captions and units, because the whole string has to fit the
        // label.
        const std::pair<const char *, const char *> labels[] = {
            {"标签_瞬时油耗2", "L/小时"},
            {"标签_本次行驶里程", "里程：  1543.96 km"},
            {"标签_本次行驶油量", "油量：  102.62 L"},
            {"标签_本次行驶平均油耗", "平均油耗：  6.65 L/100km"},
            {"标签_总里程", "总 里 程：  123456.7 公里"},
            {"标签_总耗油量", "总耗油量：  9876.54 升"},
            {"标签_总油费", "总 油 费：  76543.21 元"},
            {"标签_平均油费", "平均油费：  0.62 元/公里"},
            {"标签_平均油耗", "平均油耗：  12.35 升/百公里"},
            {"标签_平均油价", "平均油价：  7.75 元/升"}};
        for (auto [name, value] : labels) child<QLabel>(name)->setText(QString::fromUtf8(value));
        window->statusBar1()->setPart(1, QStringLiteral("  关  闭"));
        window->statusBar1()->setPart(3, QStringLiteral("正在接收行车电脑数据。。。"));
    }

    void resizeClient(QSize size)
    {
        // The size limits are lifted first, otherwise resize() would be held to them and the
        // layout would be tested at another size than the one named.
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Adds what the window needs around its client area. If the window is 800x640 and the
        // client 800x560, asking for 640x460 resizes the window to 640x540.
        window->resize(size + (window->size() - window->clientSize()));
        QCoreApplication::processEvents();
    }

    // Every page of both tab controls, and the data page during a replay.
    QStringList problemsOnEveryPage(const QString &state)
    {
        QStringList problems;
        auto *commands = child<QTabWidget>("选择夹1");
        auto *results = child<QTabWidget>("选择夹2");
        // Each page of one control is combined with each page of the other, so pages that are only
        // too tight together are found as well.
        for (int page = 0; page < commands->count(); ++page) {
            commands->setCurrentIndex(page);
            for (int result = 0; result < results->count(); ++result) {
                results->setCurrentIndex(result);
                // Lets pending layout work finish, so that the geometry measured belongs to the
                // page just selected.
                QCoreApplication::processEvents();
                for (const QString &p : problemsOf(window.get()))
                    problems << QStringLiteral("%1, pages %2/%3: %4")
                                    .arg(state)
                                    .arg(page)
                                    .arg(result)
                                    .arg(p);
            }
        }
        // A replay is imitated by swapping the two buttons by hand; no data is read. The swap is
        // undone afterwards, so the next size starts from the normal state.
        commands->setCurrentIndex(1);
        child("按钮_读取数据")->hide();
        child("按钮_停止读取")->show();
        for (const QString &p : problemsOf(window.get()))
            problems << state + QStringLiteral(", replaying: ") + p;
        child("按钮_停止读取")->hide();
        child("按钮_读取数据")->show();
        return problems;
    }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    // Declared last and so destroyed first, while the files and dialogs it was built with still
    // exist.
    std::unique_ptr<MainWindow> window;
};

TEST_F(TextsFit, MainWindowInBothLayoutsAndViews)
{
    QStringList problems;
    // Client sizes, not window sizes. The names only label the reports.
    const std::pair<const char *, QSize> standard[] = {{"compact 640x460", {640, 460}},
                                                       {"compact 790x560", {790, 560}},
                                                       {"wide 1280x800", {1280, 800}},
                                                       {"wide 1920x1080", {1920, 1080}}};
    for (const auto &[name, size] : standard) {
        resizeClient(size);
        problems << problemsOnEveryPage(QString::fromUtf8(name));
        // The consumption unit switches between readings, after the layout.
        auto *unit = child<QLabel>("标签_瞬时油耗2");
        // Set after the layout was done for the shorter text, so the label must already have room
        // for the longer unit. The short one is put back for the next size.
        unit->setText(QStringLiteral("L/100km"));
        for (const QString &p : problemsOf(window.get()))
            problems << QString::fromUtf8(name) + QStringLiteral(", L/100km: ") + p;
        unit->setText(QStringLiteral("L/小时"));
    }

    window->showInstrumentView();
    for (QSize size : {QSize(800, 600), QSize(1920, 1080)}) {
        resizeClient(size);
        // In this view only what lies inside the instrument panel is examined.
        for (const QString &p : problemsOf(child("图片框")))
            problems << QStringLiteral("instruments %1x%2: %3")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(p);
    }
    // Problems are gathered over all states and reported together, so one run shows every text
    // that has to be changed.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TextsFit, OtherWindows)
{
    SoundPlayer sound;
    // Factories rather than finished windows, so each window is created only when its turn comes
    // and is gone before the next one opens.
    const std::pair<const char *, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"SettingsWindow",
         [&] {
             return std::make_unique<SettingsWindow>(files, window->options(), sound, window.get());
         }},
        {"WaveCompareWindow",
         [&] { return std::make_unique<WaveCompareWindow>(files, window.get()); }},
        {"RefuelWindow", [&] {
             return std::make_unique<RefuelWindow>(window->refuelLog(), RefuelEntryMode::Add, -1,
                                                   window.get());
         }}};
    QStringList problems;
    for (const auto &[name, make] : windows) {
        std::unique_ptr<QWidget> w = make();
        w->show();
        QCoreApplication::processEvents();
        for (const QString &p : problemsOf(w.get())) problems << QString::fromUtf8(name) + ": " + p;
        // It opens centred over the main window.
        EXPECT_LE(
            (w->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 6)
            << name;
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The test sets neither translator nor locale itself, so both must be in place before it runs.
TEST(QtTexts, StandardButtonsAndCalendarAreChinese)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                           QMessageBox::No);
    const std::pair<QMessageBox::StandardButton, const char16_t *> buttons[] = {
        {QMessageBox::Ok, u"确定"},
        {QMessageBox::Cancel, u"取消"},
        {QMessageBox::Yes, u"是"},
        {QMessageBox::No, u"否"}};
    // Only the beginning is compared, which leaves room for a shortcut letter after the Chinese
    // text.
    for (auto [button, text] : buttons)
        EXPECT_TRUE(box.button(button)->text().startsWith(QString::fromUtf16(text)))
            << box.button(button)->text().toStdString();

    QDateEdit date;
    // Without the popup switched on, calendarWidget() returns null.
    date.setCalendarPopup(true);
    date.setDate(QDate(2026, 12, 14));
    QCalendarWidget *calendar = date.calendarWidget();
    EXPECT_EQ(calendar->locale().monthName(12), QStringLiteral("十二月"));
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
}

}  // namespace

// The fault page's narrow table box ends a long name with "…" rather than
// cutting through a character.
TEST(TextsFitBox, LongChoiceEndsWithAnEllipsis)
{
    ElidingComboBox box;
    box.addItems({QStringLiteral("BOSCH和捷达故障码表"), QStringLiteral("表")});
    // Far too narrow for the first choice, yet wide enough for the single character of the second.
    box.resize(90, 20);
    const QString shown = box.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Where the cut falls depends on the font, so no exact text is expected. Without its ellipsis
    // the shown text must be a beginning of the full one, and the current text itself must stay
    // uncut.
    EXPECT_TRUE(box.currentText().startsWith(shown.chopped(1))) << shown.toStdString();
    box.setCurrentIndex(1);
    EXPECT_EQ(box.shownText(), QStringLiteral("表"));
    // Grabbing renders the box into an image, so its painting code runs without a window on
    // screen.
    EXPECT_FALSE(box.grab().isNull());
}
