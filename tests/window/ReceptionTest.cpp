#include "acquisition/SerialReception.h"
#include "common/ProgramFiles.h"
#include "components/plot/PlotChart.h"
#include "support/Frames.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using frames::kExample;

const MessageBoxRequest kDiscardQuestion{
    QStringLiteral(
        "您是否放弃当前行车电脑数据并启动数据接收功能？\r\n\r\n（若需保存请点击“取消”按钮返回）"),
    QStringLiteral("友情提示"), MessageButtons::OkCancel, MessageIcon::Exclamation};
class Reception : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.programFolder = QStringLiteral(ORDAVIA_DATA_DIR);
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
        c = &window->controls();
        port = window->findChild<QSerialPort *>(QStringLiteral("串口_接收"));
    }

    void clickStart() { QTest::mouseClick(c->按钮_串口, Qt::LeftButton); }
    qsizetype lines() const { return window->liveDisplay().receiveText().lineCount(); }
    bool waitForLines(qsizetype n)
    {
        return QTest::qWaitFor([&] { return lines() >= n; }, 5000);
    }
    void sendExample(PseudoTerminal &pty, int times = 1)
    {
        const auto bytes = frames::bytesOf(kExample);
        for (int i = 0; i < times; ++i) ASSERT_TRUE(pty.write(bytes.data(), bytes.size()));
    }
    QString status(int part) const { return window->statusBar1()->part(part); }

    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    const MainWindowControls *c = nullptr;
    QSerialPort *port = nullptr;
};

TEST_F(Reception, StartReceiveAndStop)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    c->编辑框_串口号->setText(pty.slavePath());
    clickStart();
    EXPECT_TRUE(dialogs.messages.empty());  // nothing received yet: no question
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("关闭"));
    EXPECT_EQ(c->超级按钮_仪表启动->text(), QStringLiteral("关闭"));
    EXPECT_EQ(status(1), QStringLiteral("启  动"));
    EXPECT_EQ(status(3), QStringLiteral("接收中。。。"));
    EXPECT_EQ(c->时钟_标注->interval(), 2000);
    EXPECT_TRUE(c->时钟_标注->isActive());
    EXPECT_FALSE(c->按钮_读取数据->isEnabled());
    EXPECT_FALSE(c->按钮_保存数据->isEnabled());
    EXPECT_EQ(port->baudRate(), 1200);
    EXPECT_EQ(port->dataBits(), QSerialPort::Data8);
    EXPECT_EQ(port->stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(port->parity(), QSerialPort::NoParity);

    sendExample(pty, 3);
    ASSERT_TRUE(waitForLines(3));
    window->liveDisplay().flush();
    EXPECT_EQ(c->编辑框_里程->text(), QStringLiteral("123.4"));
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), 3);
    EXPECT_EQ(status(3), QStringLiteral("正在接收行车电脑数据。。。"));

    clickStart();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(c->超级按钮_仪表启动->text(), QStringLiteral("启动"));
    EXPECT_EQ(status(1), QStringLiteral("  关  闭"));
    EXPECT_EQ(status(3), QStringLiteral("停止接收"));
    EXPECT_FALSE(c->时钟_标注->isActive());
    EXPECT_TRUE(c->按钮_读取数据->isEnabled());
    EXPECT_TRUE(c->按钮_保存数据->isEnabled());
    EXPECT_EQ(window->session().tripStart().distance, 0);
    EXPECT_EQ(lines(), 3);  // the lines stay for saving
}

TEST_F(Reception, QuestionOverReceivedLines)
{
    PseudoTerminal pty;
    c->编辑框_串口号->setText(pty.slavePath());
    clickStart();
    sendExample(pty, 2);
    ASSERT_TRUE(waitForLines(2));
    clickStart();  // stop

    // Cancel: nothing starts, the buttons offer the start again, the lines stay.
    dialogs.messageAnswers = {MessageAnswer::Cancel};
    QTest::mouseClick(c->超级按钮_仪表启动, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], kDiscardQuestion);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(c->超级按钮_仪表启动->text(), QStringLiteral("启动"));
    EXPECT_EQ(lines(), 2);

    // OK: everything cleared before the port opens.
    dialogs.messageAnswers = {MessageAnswer::Ok};
    clickStart();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(port->isOpen());
    EXPECT_EQ(lines(), 0);
    EXPECT_TRUE(c->编辑框_里程->text().isEmpty());
    EXPECT_EQ(PlotChart::pointCount(window->controls().iPlotX1->channel(0)), 0);
    clickStart();
}

TEST_F(Reception, PortThatDoesNotOpen)
{
    c->编辑框_串口号->setText(QStringLiteral("abc"));
    clickStart();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // "启动失败" first, then what was tried, why, and where the port is set.
    EXPECT_EQ(
        dialogs.messages[0],
        (MessageBoxRequest{QStringLiteral("启动失败\r\n\r\n端口：（无）\r\n"
                                          "原因：“abc”不是端口号或设备名\r\n\r\n"
                                          "请在“串口”页的 COM 框中填写行车电脑所接的端口号"
                                          "（如 1 或 /dev/ttyUSB0），默认端口号在“功能”"
                                          "菜单的“参数设置”中设置。"),
                           QStringLiteral("错误"), MessageButtons::Ok, MessageIcon::Critical}));
    // The buttons agree with the status bar: nothing receives.
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(c->超级按钮_仪表启动->text(), QStringLiteral("启动"));
    EXPECT_EQ(status(1), QStringLiteral("  关  闭"));
    EXPECT_EQ(status(3), QStringLiteral("停止接收"));
    EXPECT_FALSE(port->isOpen());

    // A device that is not there: the message names it and says so.
    c->编辑框_串口号->setText(QStringLiteral("/dev/ordavia-no-such-port"));
    clickStart();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const QStringList lines = dialogs.messages[1].text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("启动失败"));
    EXPECT_EQ(lines[2], QStringLiteral("端口：/dev/ordavia-no-such-port"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("原因：找不到该端口")))
        << lines[3].toStdString();
}

TEST_F(Reception, PortNumberAndBaudFromTheSerialPage)
{
    c->编辑框_串口号->setText(QStringLiteral("3"));
    c->组合框_波特率->setCurrentText(QStringLiteral("9600"));
    clickStart();
    EXPECT_TRUE(port->portName() == QStringLiteral("ttyS2") ||
                port->portName() == QStringLiteral("/dev/ttyS2"))
        << port->portName().toStdString();
    EXPECT_EQ(port->baudRate(), 9600);
    clickStart();
    EXPECT_FALSE(port->isOpen());
}

TEST_F(Reception, UnpluggedPortKeepsTheLinesAndTellsTheUser)
{
    auto pty = std::make_unique<PseudoTerminal>();
    c->编辑框_串口号->setText(pty->slavePath());
    clickStart();
    sendExample(*pty, 2);
    ASSERT_TRUE(waitForLines(2));
    pty.reset();  // the adapter goes away
    ASSERT_TRUE(QTest::qWaitFor([&] { return !port->isOpen(); }, 5000));
    EXPECT_EQ(lines(), 2);
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(status(3), QStringLiteral("停止接收"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("警告"));
}

}  // namespace
