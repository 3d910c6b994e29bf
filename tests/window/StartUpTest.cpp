#include "acquisition/SerialReception.h"
#include "app/SingleInstanceGuard.h"
#include "app/StartUp.h"
#include "common/ProgramFiles.h"
#include "components/plot/PlotChart.h"
#include "refuel/RefuelListModel.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"

#include <qcustomplot.h>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSysInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct StartCase {
    const char *name;
    const char *setupIni;  // nullptr: no file
    const char *port;
    bool sound;
    bool standardView;
    bool receptionTried;
};

TEST(StartUp, AppliesSetupIni)
{
    const StartCase cases[] = {
        {"no file", nullptr, "", true, false, false},
        {"port 4, standard view", "[setup]\r\n端口号=4\r\n标准界面=真\r\n", "4", true, true, false},
        {"automatic reception on a port that is not there",
         "[setup]\r\n端口号=/dev/ordavia-absent\r\n标准界面=真\r\n开机自启动端口接收=真\r\n",
         "/dev/ordavia-absent", true, true, true},
        {"sound 0 stays on", "[setup]\n故障代码声音提醒=0\n", "", true, false, false},
        {"sound 否 stays on", "[setup]\n故障代码声音提醒=否\n", "", true, false, false},
        {"sound 假 turns it off", "[setup]\n故障代码声音提醒=假\n", "", false, false, false},
        {"标准界面=1 is the instrument view", "[setup]\n标准界面=1\n端口号=COM7\n", "COM7", true,
         false, false},
        {"reception only for 真", "[setup]\n开机自启动端口接收=1\n", "", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        if (c.setupIni) {
            QFile f(dir.filePath(QStringLiteral("setup.ini")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.setupIni);
        }
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        ScriptedDialogService dialogs;
        MainWindow window(ProgramFiles{dir.path()}, dialogs);
        SingleInstanceGuard guard(dir.filePath(QStringLiteral("velmaro42.lock")));
        ASSERT_EQ(runStartUp(window, dialogs, guard), StartUpResult::Running);

        EXPECT_EQ(window.controls().编辑框_串口号->text(), QString::fromUtf8(c.port));
        EXPECT_EQ(window.options().faultSoundEnabled(), c.sound);
        EXPECT_EQ(window.options().standardViewActive(), c.standardView);
        EXPECT_EQ(window.menus().标准界面->isChecked(), c.standardView);
        EXPECT_NE(window.controls().gauges[0], nullptr);
        EXPECT_NE(window.controls().iPlotX1->channel(3), nullptr);
        // The port is not there: an automatic reception ends with "启动失败",
        // at the design baud rate, and the button offers the start again.
        auto *port = window.findChild<QSerialPort *>(QStringLiteral("串口_接收"));
        EXPECT_FALSE(port->isOpen());
        EXPECT_EQ(window.controls().按钮_串口->text(), QStringLiteral("启动"));
        if (c.receptionTried) {
            EXPECT_EQ(port->baudRate(), 1200);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            // The first line stays; then the port, the reason and where to
            // set the port.
            const QStringList lines = dialogs.messages[0].text.split(QStringLiteral("\r\n"));
            EXPECT_EQ(lines.value(0), QStringLiteral("启动失败"));
            EXPECT_EQ(lines.value(2), QStringLiteral("端口：/dev/ordavia-absent"));
            EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("原因：")))
                << lines.value(3).toStdString();
            EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("参数设置")));
        } else {
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// What the chart shows of its settings: curve and axis colours, titles.
QStringList chartLook(const PlotChart &chart)
{
    QStringList look;
    for (int i = 0; i < 4; ++i) {
        look << chart.channel(i)->pen().color().name()
             << chart.valueAxis(i)->basePen().color().name()
             << chart.valueAxis(i)->labelColor().name() << chart.valueAxis(i)->label();
    }
    return look;
}

TEST(StartUp, ChartLooksAfterStartAsAfterAReset)
{
    QTemporaryDir dir;
    QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                dir.filePath(QStringLiteral("ini.cfg")));
    ScriptedDialogService dialogs;
    MainWindow window(ProgramFiles{dir.path()}, dialogs);
    SingleInstanceGuard guard(dir.filePath(QStringLiteral("velmaro42.lock")));
    ASSERT_EQ(runStartUp(window, dialogs, guard), StartUpResult::Running);
    const QStringList atStart = chartLook(*window.controls().iPlotX1);
    // The speed curve (channel 1) is drawn in the colour of its axis (Y axis
    // 2) from the start.
    EXPECT_EQ(atStart[0], atStart[4 * 1 + 1]) << atStart.join(' ').toStdString();

    window.liveDisplay().resetCurvesAndFields();
    EXPECT_EQ(chartLook(*window.controls().iPlotX1), atStart);
}

TEST(StartUp, RefusesASecondCopyAndTakesOverAfterACrash)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("velmaro42.lock"));
    SingleInstanceGuard first(lock);
    ASSERT_TRUE(first.tryAcquire());

    ScriptedDialogService dialogs;
    MainWindow window(ProgramFiles{dir.path()}, dialogs);
    SingleInstanceGuard second(lock);
    EXPECT_EQ(runStartUp(window, dialogs, second), StartUpResult::SecondCopy);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(
        dialogs.messages[0],
        (MessageBoxRequest{QStringLiteral("对不起，您不能重复运行本程序！"), QStringLiteral("警告"),
                           MessageButtons::Ok, MessageIcon::Exclamation}));
    // Nothing else was done: without a setup.ini the sound would be on.
    EXPECT_FALSE(window.options().faultSoundEnabled());

    // A lock left by a copy that crashed (its process is gone) is taken over.
    const QString crashed = dir.filePath(QStringLiteral("crashed.lock"));
    {
        QFile f(crashed);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("999999\nvelmaro42\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    SingleInstanceGuard afterCrash(crashed);
    EXPECT_TRUE(afterCrash.tryAcquire());
}

// Only a copy that provably runs keeps the program from starting: a lock file
// nobody owns, or a temp folder where no lock can be made, must not.
TEST(StartUp, StartsWhenNoRunningCopyHoldsTheLock)
{
    struct LockCase {
        const char *name;
        const char *contents;  // nullptr: nothing at the path before the start
        bool folderInItsPlace;
        bool parentIsAFile;
        bool holdsLock;
    };
    const LockCase cases[] = {
        {"empty lock file", "", false, false, true},
        {"garbage bytes", "\xff\xfe\x00garbage\nnot a pid\n", false, false, true},
        {"pid only, process gone", "999999\n", false, false, true},
        {"running copy on another host", "1\nvelmaro42\nsome-other-host\n", false, false, true},
        {"a folder in its place", nullptr, true, false, false},
        {"the temp folder is a file", nullptr, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        QString lock = dir.filePath(QStringLiteral("velmaro42.lock"));
        if (c.contents) {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.contents);
        }
        if (c.folderInItsPlace) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("velmaro42.lock")));
        }
        if (c.parentIsAFile) {
            QFile f(dir.filePath(QStringLiteral("tmp")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            lock = dir.filePath(QStringLiteral("tmp/velmaro42.lock"));
        }
        QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"),
                    dir.filePath(QStringLiteral("ini.cfg")));
        ScriptedDialogService dialogs;
        MainWindow window(ProgramFiles{dir.path()}, dialogs);
        SingleInstanceGuard guard(lock);
        EXPECT_EQ(runStartUp(window, dialogs, guard), StartUpResult::Running);
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(guard.holdsLock(), c.holdsLock);
        if (c.holdsLock) {
            // The lock is ours now: a second copy is refused.
            SingleInstanceGuard second(lock);
            EXPECT_FALSE(second.tryAcquire());
        }
    }
}

#ifdef Q_OS_UNIX
// A lock path that is no regular file (a FIFO someone put there, a link to
// one) never blocks the start: it is no running copy's lock, so it is
// replaced and the lock taken. Should the start block all the same, the
// test opens the FIFO's other end to free it and fails.
TEST(StartUp, NeverBlocksOnALockPathThatIsNoRegularFile)
{
    struct Case {
        const char *what;
        bool link;
    };
    for (const Case &c : {Case{"a FIFO", false}, Case{"a link to a FIFO", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("velmaro42.lock"));
        const QString fifo = c.link ? dir.filePath(QStringLiteral("fifo")) : lock;
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        if (c.link) {
            ASSERT_TRUE(QFile::link(fifo, lock));
        }

        SingleInstanceGuard guard(lock);
        auto acquired = std::async(std::launch::async, [&] { return guard.tryAcquire(); });
        bool blocked = false;
        while (acquired.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            blocked = true;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_FALSE(blocked) << "the start blocked on the lock path";
        EXPECT_TRUE(acquired.get());
        EXPECT_TRUE(guard.holdsLock());
        EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
        SingleInstanceGuard second(lock);
        EXPECT_FALSE(second.tryAcquire());
    }
}

// The lock lives in the user's own runtime folder, where no other user can
// put anything in its way; without XDG_RUNTIME_DIR in a folder of the user's
// own that only the user can enter, never the shared temp folder itself.
TEST(StartUp, TheLockLivesInAPerUserFolder)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(QFileInfo(SingleInstanceGuard::defaultLockPath()).absolutePath(),
              QFileInfo(runtime.path()).absoluteFilePath());

    qunsetenv("XDG_RUNTIME_DIR");
    const QFileInfo folder(QFileInfo(SingleInstanceGuard::defaultLockPath()).absolutePath());
    EXPECT_NE(folder.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}
#endif

TEST(Menus, RouteToPagesAndSynchronise)
{
    ProgramFiles files;
    files.programFolder = QStringLiteral(ORDAVIA_DATA_DIR);
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    window.show();
    window.showStandardView();
    const auto &m = window.menus();
    auto *tabs1 = window.controls().选择夹1;
    auto *tabs2 = window.controls().选择夹2;

    struct Route {
        QAction *entry;
        int page1, page2;
    };
    const Route routes[] = {{m.接收, 0, 0},     {m.波形显示, 2, 0}, {m.查询故障码, 3, 1},
                            {m.加油记录, 4, 2}, {m.接收, 0, 0},     {m.打开, 1, 0}};
    for (const auto &r : routes) {
        window.controls().组合框_故障码->setCurrentIndex(1);
        r.entry->trigger();
        EXPECT_EQ(tabs1->currentIndex(), r.page1) << r.entry->text().toStdString();
        EXPECT_EQ(tabs2->currentIndex(), r.page2) << r.entry->text().toStdString();
        EXPECT_EQ(window.controls().组合框_故障码->currentIndex(), r.page1 == 3 ? 0 : 1);
    }

    // A user's click on a command tab synchronises too; result tabs do not.
    tabs1->setCurrentIndex(3);
    EXPECT_EQ(tabs2->currentIndex(), 1);
    tabs2->setCurrentIndex(3);
    EXPECT_EQ(tabs1->currentIndex(), 3);
    QTest::mouseClick(window.controls().按钮_列表统计, Qt::LeftButton);
    EXPECT_EQ(tabs2->currentIndex(), 3);

    // The statistics list's pop-up: loading asks for a data file (cancelled
    // here); exporting an empty list says so.
    const std::size_t fileDialogs = dialogs.fileDialogs.size();
    const std::size_t messages = dialogs.messages.size();
    m.载入数据->trigger();
    ASSERT_EQ(dialogs.fileDialogs.size(), fileDialogs + 1);
    EXPECT_EQ(dialogs.fileDialogs.back().title, QStringLiteral("请选择行车电脑历史数据文件："));
    ASSERT_TRUE(m.导出数据Excel格式->isEnabled());
    m.导出数据Excel格式->trigger();
    ASSERT_EQ(dialogs.messages.size(), messages + 1);
    EXPECT_EQ(dialogs.messages.back().text, QStringLiteral("您还没有载入过记录哦！"));

    int loads = 0;
    window.setRefuelLogLoader([&] { ++loads; });
    m.加油记录->trigger();
    m.加油记录->trigger();
    EXPECT_EQ(loads, 2);  // an empty log is asked for at every visit
    // A log that holds records is not loaded again.
    auto *refuelRows = qobject_cast<RefuelListModel *>(window.controls().超级列表框1->model());
    ASSERT_NE(refuelRows, nullptr);
    refuelRows->setRows(std::vector<RefuelRow>(3));
    m.加油记录->trigger();
    EXPECT_EQ(loads, 2);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F4);
    EXPECT_FALSE(window.options().standardViewActive());
    QTest::keyClick(&window, Qt::Key_F3);
    EXPECT_TRUE(window.options().standardViewActive());
}

}  // namespace

// Installed: the shipped files in one folder, the user's made from them in
// another; the command line's port and view hold for this run only.
TEST(StartUp, InstalledProgramStartsFromTheUsersFolder)
{
    QTemporaryDir root;
    const ProgramFolders folders{root.filePath("home/velmaro42"), root.filePath("share"), true};
    ASSERT_TRUE(QDir().mkpath(folders.shipped));
    for (const char *name : {"ini.cfg", "setup.ini", "db/database.ini"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/") + name,
                                folders.shipped + '/' + QFileInfo(name).fileName()));
    }
    QFile::copy(QStringLiteral(ORDAVIA_DATA_DIR "/ini.cfg"), root.filePath("ini.cfg"));

    ScriptedDialogService dialogs;
    MainWindow window(programFiles(folders), dialogs);
    SingleInstanceGuard guard(root.filePath(QStringLiteral("velmaro42.lock")));
    ProgramOptions options;
    options.port = QStringLiteral("/dev/ttyUSB7");
    options.standardView = true;
    ASSERT_EQ(runStartUp(window, dialogs, guard, folders, options), StartUpResult::Running);

    EXPECT_EQ(window.files().shipped(), folders.shipped);
    EXPECT_TRUE(QFileInfo(folders.data + "/DATA").isDir());
    EXPECT_EQ(window.controls().编辑框_串口号->text(), QStringLiteral("/dev/ttyUSB7"));
    EXPECT_TRUE(window.options().standardViewActive());
    EXPECT_TRUE(dialogs.messages.empty());
    // The user's settings are the shipped ones, untouched by the options.
    QFile shipped(folders.shipped + "/setup.ini"), user(folders.data + "/setup.ini");
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && user.open(QIODevice::ReadOnly));
    EXPECT_EQ(user.readAll(), shipped.readAll());

    // The chart's look came from the shipped settings.
    MainWindow portable(ProgramFiles{root.path()}, dialogs);
    SingleInstanceGuard otherGuard(root.filePath(QStringLiteral("other.lock")));
    ASSERT_EQ(runStartUp(portable, dialogs, otherGuard), StartUpResult::Running);
    EXPECT_EQ(chartLook(*window.controls().iPlotX1), chartLook(*portable.controls().iPlotX1));
}

TEST(StartUp, AUserFolderThatCannotBeMadeIsToldAndTheProgramRuns)
{
    QTemporaryDir root;
    const ProgramFolders folders{root.filePath("home"), root.filePath("share"), true};
    QFile blocker(folders.data);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedDialogService dialogs;
    MainWindow window(programFiles(folders), dialogs);
    SingleInstanceGuard guard(root.filePath(QStringLiteral("velmaro42.lock")));
    ASSERT_EQ(runStartUp(window, dialogs, guard, folders), StartUpResult::Running);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("无法建立用户数据文件夹")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::toNativeSeparators(folders.data)));
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("警告"));
}
