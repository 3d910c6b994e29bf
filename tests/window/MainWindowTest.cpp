#include "app/SharedState.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const MessageBoxRequest kCloseQuestion{QStringLiteral("您确定离开吗？"), QStringLiteral("提示"),
                                       MessageButtons::YesNo, MessageIcon::Question};

TEST(MainWindow, ShowsItsCaptionAndDesignGeometry)
{
    SharedState state;
    ScriptedDialogService dialogs;
    MainWindow window(state, dialogs);
    EXPECT_EQ(window.objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Ordavia"));
    EXPECT_EQ(window.geometry(), QRect(50, 50, 640, 480));
    ASSERT_NE(window.findChild<QSerialPort *>(QStringLiteral("串口_接收")), nullptr);
}

TEST(MainWindow, CloseQuestionNoKeepsWindowAndState)
{
    SharedState state;
    ScriptedDialogService dialogs;
    MainWindow window(state, dialogs);
    window.show();
    state.tripStartDistance = 123.4;
    state.pendingFrameText = "FFFE00";
    state.frameByteCount = 3;

    dialogs.messageAnswers = {MessageAnswer::No};
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], kCloseQuestion);
    EXPECT_EQ(state.tripStartDistance, 123.4);
    EXPECT_EQ(state.pendingFrameText, "FFFE00");
    EXPECT_EQ(state.frameByteCount, 3);
}

TEST(MainWindow, CloseQuestionYesClosesAndTheClosingStepsRun)
{
    QTemporaryDir dir;
    SharedState state;
    state.historyFileHandle = std::make_unique<QFile>(dir.filePath(QStringLiteral("a.dat")));
    ASSERT_TRUE(state.historyFileHandle->open(QIODevice::WriteOnly));

    ScriptedDialogService dialogs;
    auto window = std::make_unique<MainWindow>(state, dialogs);
    window->show();
    dialogs.messageAnswers = {MessageAnswer::Yes};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1u);

    window.reset();  // the destroyed handler
    EXPECT_FALSE(state.historyFileHandle->isOpen());

    releaseSharedState(state);
    EXPECT_EQ(state.historyFileHandle, nullptr);
}

TEST(MainWindow, EndProgramLeavesTheLoopWithoutAQuestion)
{
    SharedState state;
    ScriptedDialogService dialogs;
    MainWindow window(state, dialogs);
    window.show();
    QTimer::singleShot(0, &window, [&] { window.endProgram(); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(MainWindow, ClosingWithNothingOpenReportsNothing)
{
    SharedState state;
    ScriptedDialogService dialogs;
    {
        MainWindow window(state, dialogs);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
