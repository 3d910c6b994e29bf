/*
 * Runs the main window's serial reception against a scripted adapter at the other end of a
 * pseudo-terminal. A test enters the slave path as the port, selects the adapter source, clicks
 * the start button and waits in runUntil, which answers the program's commands between turns of
 * the Qt event loop. The script decides the case: a normal car, garbage, a swallowed setting or a
 * refused connection. Results are read from the port, the fields, the status bar and the dialogs
 * recorded by the scripted service.
 */
#include "acquisition/SerialReception.h"
#include "common/ProgramFiles.h"
#include "support/PseudoTerminal.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainWindow.h"
#include "ui/StatusBar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

// An adapter on the test's side of a pseudo-terminal: it reads the
// program's commands and writes the scripted answers.
class FakeAdapter {
public:
    using Script = std::function<std::optional<std::string>(const std::string &command)>;
    FakeAdapter(PseudoTerminal &pty, Script script) : m_pty(pty), m_script(std::move(script)) {}

    // Answers each complete command that has arrived. A command ends at a carriage return, so a
    // piece without one stays in m_input for the next call: ATZ, a return and 01 record ATZ and
    // keep 01.
    void pump()
    {
        m_input += m_pty.readAvailable();
        for (auto end = m_input.find('\r'); end != std::string::npos; end = m_input.find('\r')) {
            const std::string command = m_input.substr(0, end);
            m_input.erase(0, end + 1);
            commands.push_back(command);
            // An empty optional sends nothing, but the command is already recorded, so count()
            // includes unanswered ones.
            if (const auto answer = m_script(command)) m_pty.write(answer->data(), answer->size());
        }
    }
    int count(const std::string &command) const
    {
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }

    std::vector<std::string> commands;

private:
    // Only referenced: once the terminal is destroyed, pump() must not run again.
    PseudoTerminal &m_pty;
    Script m_script;
    std::string m_input;
};

// A car answering in a clone's style: echo on, no spaces, headers on.
std::optional<std::string> car(const std::string &command)
{
    // Each answer ends with the > prompt. In 7E8064100081A0000 the header is 7E8, the length 06
    // and the reply code 41 00; the mask 08 1A 00 00 has the bits for 05, 0C, 0D and 0F set,
    // counting from 01 at the top bit.
    static const std::map<std::string, std::string> answers = {
        {"ATZ", "\r\rELM327 v2.1\r\r>"},
        {"0100", "SEARCHING...\r7E8064100081A0000\r\r>"},  // 05 0C 0D 0F
        {"0902", "NO DATA\r\r>"},
        {"03", "7E80443010133\r\r>"},
        {"07", "7E80447010300\r\r>"},
        {"010C", "7E804410C0BB8\r\r>"},             // 750 r/min
        {"010D", "7E803410D24\r7E903410D00\r\r>"},  // 36 km/h from the engine
        {"0105", "7E80341057B\r\r>"},
        {"ATRV", "12.6V\r\r>"},
    };
    const auto it = answers.find(command);
    // The echoed command comes first; commands without an entry, such as ATL0, get OK.
    return command + "\r" + (it != answers.end() ? it->second : std::string("OK\r\r>"));
}

class AdapterReception : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.programFolder = QStringLiteral(ORDAVIA_DATA_DIR);
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
        c = &window->controls();
        // Found by object name, so that the tests can check the port's open state and baud rate
        // directly.
        port = window->findChild<QSerialPort *>(QStringLiteral("串口_接收"));
        c->编辑框_串口号->setText(pty.slavePath());
    }

    void clickStart() { QTest::mouseClick(c->按钮_串口, Qt::LeftButton); }
    qsizetype lines() const { return window->liveDisplay().receiveText().lineCount(); }
    // The adapter answers only while this runs, so a wait that depends on its answers has to go
    // through here. Returns false when the condition does not hold within ms milliseconds.
    bool runUntil(FakeAdapter &adapter, const std::function<bool()> &done, int ms = 5000)
    {
        return QTest::qWaitFor(
            [&] {
                adapter.pump();
                return done();
            },
            ms);
    }
    QString status(int part) const { return window->statusBar1()->part(part); }

    // The terminal, the files and the dialogs are declared before the window, so the window is
    // destroyed first and they still exist while it shuts down.
    PseudoTerminal pty;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    const MainWindowControls *c = nullptr;
    QSerialPort *port = nullptr;
};

TEST_F(AdapterReception, PolledValuesReachTheLiveSessionAndCodesAreRead)
{
    FakeAdapter adapter(pty, car);
    window->reception().setSource(ReceptionSource::Adapter, 38400);
    clickStart();
    ASSERT_TRUE(port->isOpen());
    EXPECT_EQ(port->baudRate(), 38400);
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("关闭"));

    ASSERT_TRUE(runUntil(adapter, [&] { return lines() >= 3; }));
    window->liveDisplay().flush();
    // The answer's 0BB8 is 3000 in quarter turns per minute, which gives 750.
    EXPECT_EQ(c->编辑框_转速->text(), QStringLiteral("750"));
    // Hex 24 is 36. The second module, 7E9, reports 0 in the same answer and must not replace the
    // engine's value.
    EXPECT_EQ(c->编辑框_车速->text(), QStringLiteral("36"));
    EXPECT_EQ(status(3), QStringLiteral("正在接收OBD-II适配器数据。。。"));
    // In the mask byte 1A the bit for 0E, hex 04, is clear.
    EXPECT_EQ(adapter.count("010E"), 0);  // not supported: never asked
    EXPECT_TRUE(dialogs.messages.empty());

    // Set up before the request, so that the signal cannot be missed.
    QSignalSpy codes(&window->reception(), &SerialReception::faultCodesRead);
    ASSERT_TRUE(window->reception().readFaultCodes());
    ASSERT_TRUE(runUntil(adapter, [&] { return codes.size() == 1; }));
    EXPECT_EQ(codes[0][0].toStringList(), QStringList{QStringLiteral("P0133")});
    // The first list comes from the answer to 03, the second from the answer to 07.
    EXPECT_EQ(codes[0][1].toStringList(), QStringList{QStringLiteral("P0300")});
    EXPECT_TRUE(codes[0][2].toBool());

    const qsizetype received = lines();
    clickStart();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(status(3), QStringLiteral("停止接收"));
    EXPECT_EQ(lines(), received);  // kept for saving
    EXPECT_FALSE(window->reception().readFaultCodes());
}

TEST_F(AdapterReception, GarbledAnswersAtEveryBaudRateSayWhatWasTried)
{
    // What a wrong baud rate makes of every answer.
    FakeAdapter adapter(pty, [](const std::string &) { return std::string("\x8f%\x13x\xe1#>"); });
    // With 0 in place of a fixed rate, the program goes through several rates, as the message
    // below lists them.
    window->reception().setSource(ReceptionSource::Adapter, 0);
    clickStart();
    ASSERT_TRUE(runUntil(adapter, [&] { return !port->isOpen(); }));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("适配器无应答\r\n\r\n端口：%1\r\n试过的波特率：38400、9600、115200"
                             "\r\n\r\n请检查OBD-II适配器是否已插好、端口是否选对；适配器的端口和"
                             "波特率在“设置”窗口（“功能”菜单的“参数设置”）中更改。")
                  .arg(pty.slavePath()));
    // The port keeps the last rate tried, even after it is closed.
    EXPECT_EQ(port->baudRate(), 115200);
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
}

TEST_F(AdapterReception, ASettingLeftUnansweredTimesOutAndTheSetUpGoesOn)
{
    // A clone that swallows one setting: its answer is given up on after
    // its time, and reception reaches the car all the same.
    FakeAdapter adapter(pty, [](const std::string &command) -> std::optional<std::string> {
        if (command == "ATL0") return std::nullopt;
        return car(command);
    });
    window->reception().setSource(ReceptionSource::Adapter, 38400);
    clickStart();
    // A longer limit than the usual 5000 ms, because the wait for the missing ATL0 answer has to
    // run out first.
    ASSERT_TRUE(runUntil(
        adapter, [&] { return lines() >= 1; }, 8000));
    // Sent once, so the swallowed setting is not repeated; the count for ATS0 shows that the other
    // settings were still sent.
    EXPECT_EQ(adapter.count("ATL0"), 1);
    EXPECT_EQ(adapter.count("ATS0"), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AdapterReception, IgnitionOffIsSaidAndRetriedWhenAsked)
{
    FakeAdapter adapter(pty, [](const std::string &command) {
        return command == "0100" ? std::string("SEARCHING...\rUNABLE TO CONNECT\r\r>")
                                 : car(command);
    });
    window->reception().setSource(ReceptionSource::Adapter, 38400);
    // Yes to the first question causes one retry; No to the second ends reception. Hence two
    // messages, two resets and two connection attempts.
    dialogs.messageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
    clickStart();
    ASSERT_TRUE(runUntil(adapter, [&] { return !port->isOpen(); }));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("OBD-II适配器无法连接车辆（UNABLE TO CONNECT）。\r\n\r\n"
                             "点火开关可能没有打开：请打开点火开关（或起动发动机）后重试。"
                             "\r\n\r\n是否重试？"));
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(adapter.count("ATZ"), 2);  // the retry starts from the reset
    EXPECT_EQ(adapter.count("0100"), 2);
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(lines(), 0);
}

TEST_F(AdapterReception, UnpluggedAdapterKeepsTheLinesAndTellsTheUser)
{
    // A terminal of its own, not the fixture's, because it has to be destroyed in the middle of
    // the test.
    auto unplugged = std::make_unique<PseudoTerminal>();
    c->编辑框_串口号->setText(unplugged->slavePath());
    FakeAdapter adapter(*unplugged, car);
    window->reception().setSource(ReceptionSource::Adapter, 38400);
    clickStart();
    ASSERT_TRUE(runUntil(adapter, [&] { return lines() >= 3; }));
    const qsizetype received = lines();
    unplugged.reset();  // the adapter goes away mid-session
    // Waits without runUntil: pumping the adapter now would use the destroyed terminal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !port->isOpen(); }, 5000));
    EXPECT_EQ(lines(), received);
    EXPECT_EQ(c->按钮_串口->text(), QStringLiteral("启动"));
    EXPECT_EQ(status(3), QStringLiteral("停止接收"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("警告"));
    EXPECT_FALSE(window->reception().readFaultCodes());
}

}  // namespace
