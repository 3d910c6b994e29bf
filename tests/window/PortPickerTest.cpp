#include "common/ProgramFiles.h"
#include "common/UserOptions.h"
#include "components/PortPicker.h"
#include "components/SoundPlayer.h"
#include "settings/SettingsWindow.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FakePorts : public PortEnumerator {
public:
    std::vector<PortDescription> list;
    mutable int asked = 0;
    std::vector<PortDescription> ports() const override
    {
        ++asked;
        return list;
    }
};

QStringList menuTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *a : menu.actions()) texts << a->text() + (a->isEnabled() ? "" : " (off)");
    return texts;
}

TEST(PortPicker, ListsThePortsWhenOpenedAndPutsTheChoiceInTheBox)
{
    FakePorts ports;
    QLineEdit box;
    box.setText(QStringLiteral("1"));
    PortPicker picker(&box, &ports);
    ASSERT_NE(picker.arrow(), nullptr);
    EXPECT_EQ(ports.asked, 0);

    // No port: the list says so and offers nothing to choose.
    picker.arrow()->trigger();
    EXPECT_EQ(ports.asked, 1);
    EXPECT_EQ(menuTexts(*picker.menu()), QStringList({"（没有找到串口） (off)"}));
    picker.menu()->hide();

    // The list is read again at every opening.
    ports.list = {{"/dev/ttyS0", ""}, {"/dev/ttyUSB0", "USB-Serial Controller"}};
    picker.arrow()->trigger();
    EXPECT_EQ(menuTexts(*picker.menu()),
              QStringList({"/dev/ttyS0", "/dev/ttyUSB0 — USB-Serial Controller"}));
    picker.menu()->actions().at(1)->trigger();
    EXPECT_EQ(box.text(), QStringLiteral("/dev/ttyUSB0"));
    picker.menu()->hide();

    // Typing keeps working as before.
    box.setText(QStringLiteral("3"));
    EXPECT_EQ(box.text(), QStringLiteral("3"));
}

// Device names come from the system and may hold anything: the menu shows
// them as they are, an '&' being no mnemonic and a TAB no shortcut column
// (a space stands for it), and a choice puts the exact name into the box.
TEST(PortPicker, ShowsDeviceNamesLiterally)
{
    struct Row {
        const char *device;
        const char *description;
        const char *shown;
    };
    const Row rows[] = {
        {"/dev/tty&S0", "", "/dev/tty&S0"},
        {"/dev/a&&b", "", "/dev/a&&b"},
        {"/dev/ttyUSB0", "R&D\tadapter", "/dev/ttyUSB0 — R&D adapter"},
        {"/dev/tab\tname", "", "/dev/tab name"},
        {"/dev/line\nbreak&", "", "/dev/line break&"},
    };
    FakePorts ports;
    for (const Row &r : rows)
        ports.list.push_back({QString::fromUtf8(r.device), QString::fromUtf8(r.description)});
    QLineEdit box;
    PortPicker picker(&box, &ports);
    picker.refresh();
    const QList<QAction *> actions = picker.menu()->actions();
    ASSERT_EQ(actions.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(rows[i].device);
        QAction *action = actions[i];
        EXPECT_FALSE(action->text().contains(u'\t')) << "a shortcut column";
        // What the menu draws: the text with its mnemonics taken out.
        EXPECT_EQ(action->iconText(), QString::fromUtf8(rows[i].shown));
        action->trigger();
        EXPECT_EQ(box.text(), QString::fromUtf8(rows[i].device));
    }
}

TEST(PortPicker, TheSettingsPortBoxHasTheListToo)
{
    QTemporaryDir folder;
    ProgramFiles files;
    files.programFolder = folder.path();
    SoundPlayer sound;
    UserOptions options;
    SettingsWindow window(files, options, sound, nullptr);
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("编辑框_端口号"));
    ASSERT_NE(box, nullptr);
    auto *picker = box->findChild<PortPicker *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(box->actions().contains(picker->arrow()));
}

TEST(PortPicker, TheMainPortBoxHasTheListInside)
{
    ProgramFiles files;
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("编辑框_串口号"));
    ASSERT_NE(box, nullptr);
    auto *picker = box->findChild<PortPicker *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(box->actions().contains(picker->arrow()));
    EXPECT_EQ(box->text(), QStringLiteral("1"));
}

}  // namespace

// The main window's port box is narrow: a long path shows its end, which
// tells ports apart, and the whole path in the tip; while being edited the
// box shows the text as typed.
TEST(PortPicker, ALongPathShowsItsEndInTheNarrowBox)
{
    FakePorts ports;
    QWidget window;
    auto *box = new QLineEdit(&window);
    box->setGeometry(0, 0, 80, 20);
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 30, 55, 20);
    PortPicker picker(box, &ports);
    window.show();

    struct Row {
        const char *text;
        bool elided;
    };
    for (const Row row : {Row{"1", false}, Row{"/dev/ttyUSB0", true}, Row{"/dev/pts/12", true}}) {
        SCOPED_TRACE(row.text);
        box->setText(QString::fromUtf8(row.text));
        EXPECT_EQ(box->toolTip(), box->text());
        const QString shown = picker.shownText();
        if (row.elided) {
            EXPECT_TRUE(shown.startsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(box->text().endsWith(shown.mid(1))) << shown.toStdString();
            EXPECT_GE(shown.size(), 3);
        } else {
            EXPECT_EQ(shown, box->text());
        }
        EXPECT_FALSE(box->grab().isNull());
    }
}
