/*
 * Checks the main window's lifetime from the outside: its caption and geometry, the question asked
 * on closing, release of an open replay file, ending the event loop, and a port carried over from
 * the settings dialog. Each test builds its own ProgramFiles and ScriptedDialogService before the
 * window that refers to them. Answers are queued in the dialog service before the action that
 * asks, and the recorded requests are examined afterwards.
 */
#include "common/ProgramFiles.h"
#include "recording/HistoryReplay.h"
#include "settings/SettingsWindow.h"
#include "support/FeedSource.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Compared as one value with the recorded request, so a changed caption or button set shows up as
// a mismatch.
const MessageBoxRequest kCloseQuestion{QStringLiteral("您确定离开吗？"), QStringLiteral("提示"),
                                       MessageButtons::YesNo, MessageIcon::Question};

TEST(MainWindow, ShowsItsCaptionAndDesignGeometry)
{
    ProgramFiles files;
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    EXPECT_EQ(window.objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ordavia"));
    EXPECT_EQ(window.geometry(), QRect(50, 50, 640, 480));
    ASSERT_NE(window.findChild<QSerialPort *>(QStringLiteral("串口_接收")), nullptr);
}

TEST(MainWindow, CloseQuestionNoKeepsWindowAndState)
{
    ProgramFiles files;
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    window.show();
    FeedSource source(window.session());
    source.bytes(frames::bytesOf(frames::kExample));
    // The explicit length 3 keeps the trailing zero byte, which a plain C string would lose. These
    // bytes start a frame without finishing it, so they must still be pending after the refused
    // close.
    source.bytes(std::string_view("\xFF\xFE\x00", 3));
    const TripStart tripStart = window.session().tripStart();

    dialogs.messageAnswers = {MessageAnswer::No};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], kCloseQuestion);
    EXPECT_EQ(window.session().tripStart().distance, tripStart.distance);
    EXPECT_EQ(window.session().assembler().pending(), "FFFE00");
    EXPECT_EQ(window.session().assembler().byteCount(), 3);
}

// Whether this process holds @p path open; false where that cannot be seen.
bool heldOpen(const QString &path)
{
    // On Linux each entry here is a symbolic link to an open file. Elsewhere the folder is
    // missing, the list is empty and the result is false.
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::Files | QDir::System))
        if (fd.symLinkTarget() == QFileInfo(path).canonicalFilePath()) return true;
    return false;
}

TEST(MainWindow, CloseQuestionYesClosesAndTheClosingStepsRun)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("a.DAT"));
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line is 56 characters plus CR LF, so 200000 of them make 11.6 million bytes, enough
        // for the replay to be still running when the window closes.
        f.write(QByteArray("FFFE0000307003700BB804B0019002EE5004D203E803200E050000FD\r\n")
                    .repeated(200000));
    }
    ProgramFiles files;
    files.programFolder = dir.path();
    ScriptedDialogService dialogs;
    auto window = std::make_unique<MainWindow>(files, dialogs);
    window->show();
    // The file answer must be queued first, because the replay call asks for its file through the
    // dialog service.
    dialogs.fileAnswers = {data};
    window->replay().replayHistoryFile();  // the data file is open while it replays
    ASSERT_TRUE(window->replay().isRunning());
    if (QDir(QStringLiteral("/proc/self/fd")).exists()) {
        EXPECT_TRUE(heldOpen(data));
    }

    dialogs.messageAnswers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // Destroying the window has to release the data file, and the wait that follows gives leftover
    // timers a chance to fire on destroyed objects.
    window.reset();  // the destroyed handler
    EXPECT_FALSE(heldOpen(data));
    QTest::qWait(20);  // nothing of the replay runs on
}

TEST(MainWindow, EndProgramLeavesTheLoopWithoutAQuestion)
{
    ProgramFiles files;
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    window.show();
    // The zero timer fires once exec() is processing events, so endProgram() runs inside the loop
    // it has to end.
    QTimer::singleShot(0, &window, [&] { window.endProgram(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(MainWindow, PortConfirmedInTheSettingsGoesIntoThePortBox)
{
    QTemporaryDir program;
    QTemporaryDir config;  // the start-with-system entry is written here
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    // Set before the window exists and put back at the end, since the environment is shared by the
    // whole test process.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ProgramFiles files;
    files.programFolder = program.path();
    ScriptedDialogService dialogs;
    MainWindow window(files, dialogs);
    window.controls().编辑框_串口号->setText(QStringLiteral("1"));

    // Opens the settings, types @p port and leaves with @p button.
    const auto settle = [&window](const QString &port, const char16_t *button) {
        // Queued before the trigger below, because the click has to happen while the settings are
        // open, from the event loop running then. The port is captured by value for that later
        // call.
        QTimer::singleShot(0, &window, [&window, port, button] {
            auto *settings = window.findChild<SettingsWindow *>(QStringLiteral("SettingsWindow"));
            ASSERT_NE(settings, nullptr);
            settings->findChild<QLineEdit *>(QStringLiteral("编辑框_端口号"))->setText(port);
            settings->findChild<QPushButton *>(QString::fromUtf16(button))->click();
        });
        window.menus().参数设置->trigger();
    };
    settle(QStringLiteral("/dev/ttyUSB3"), u"按钮_设置");
    EXPECT_EQ(window.controls().编辑框_串口号->text(), QStringLiteral("/dev/ttyUSB3"));
    settle(QStringLiteral("9"), u"按钮_取消");  // cancelled: the box stays
    EXPECT_EQ(window.controls().编辑框_串口号->text(), QStringLiteral("/dev/ttyUSB3"));

    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", oldConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST(MainWindow, ClosingWithNothingOpenReportsNothing)
{
    ProgramFiles files;
    ScriptedDialogService dialogs;
    {
        // The inner scope destroys a window that was never shown before the messages are checked.
        MainWindow window(files, dialogs);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
