// An OBD-II adapter end to end: the simulator's adapter mode answers on a
// pseudo-terminal, the main window reads it as a user would: values reach
// the fields, the recording replays to the same fields, and the car's codes
// are read and, after the confirmation, cleared.
#include "acquisition/SerialReception.h"
#include "common/ProgramFiles.h"
#include "components/Database.h"
#include "components/DialogService.h"
#include "faults/FaultHistory.h"
#include "faults/FaultLookup.h"
#include "faults/ObdDatabase.h"
#include "recording/HistoryReplay.h"
#include "support/ScriptedDialogService.h"
#include "ui/LiveDisplay.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AdapterEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.programFolder = dir.path();
        QString error;
        ASSERT_TRUE(buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"),
                                     databasePath(dir.path()), QString(), &error))
            << error.toStdString();
        simulator.start(
            QStringLiteral(TRIPSIM_PATH),
            {"--elm327", "--pty", "--seed", "5", "--stored-codes", "P0133,P0301", "--pending-codes",
             "P0420", "--search-seconds", "0.3", "--answer-ms", "5"});
        ASSERT_TRUE(simulator.waitForStarted(5000) && simulator.waitForReadyRead(5000));
        device = QString::fromLocal8Bit(simulator.readLine()).trimmed();
        window = std::make_unique<MainWindow>(files, dialogs);
        window->showStandardView();
    }
    void TearDown() override
    {
        window.reset();
        simulator.terminate();
        simulator.waitForFinished(3000);
    }
    QString field(QLineEdit *MainWindowControls::*box) const
    {
        return (window->controls().*box)->text();
    }
    QStringList gridCodes() const
    {
        QStringList codes;
        const QStandardItemModel *model = window->faultLookup().model();
        for (int r = 0; r < model->rowCount(); ++r) codes << model->item(r, 0)->text();
        return codes;
    }

    QTemporaryDir dir;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    QProcess simulator;
    QString device;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AdapterEndToEnd, ValuesRecordingAndTheCarsCodes)
{
    window->controls().编辑框_串口号->setText(device);
    // --adapter: the adapter at the settings' rate (38400 by default); the
    // serial page's rate, the trip computer's, does not apply meanwhile.
    window->applySourceChoice(true);
    EXPECT_EQ(window->reception().source(), ReceptionSource::Adapter);
    EXPECT_FALSE(window->controls().组合框_波特率->isEnabled());
    window->reception().toggleReception();
    ASSERT_TRUE(window->reception().isReceiving());
    const LiveDisplay &live = window->liveDisplay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.receiveText().lineCount() >= 6; }, 20000));
    window->liveDisplay().flush();

    // The adapter's values; no injection pulse width, the first stored code
    // as the car reported it, offered for lookup in the generic table.
    EXPECT_EQ(field(&MainWindowControls::编辑框_喷油脉宽), QStringLiteral("--"));
    EXPECT_EQ(field(&MainWindowControls::编辑框_故障码), QStringLiteral("P0133"));
    EXPECT_EQ(window->controls().编辑框_查询故障代码->text(), QStringLiteral("P0133"));
    EXPECT_EQ(window->controls().组合框_故障码->currentText(), faultCodeTableNames().back());
    // The fault history keeps it with its meaning from the generic table.
    const auto history = [this] {
        Database db;
        EXPECT_TRUE(db.openMdb(databasePath(dir.path()), QString()));
        return readFaultHistory(db).value_or(std::vector<FaultArrival>{});
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !history().empty(); }, 5000));
    EXPECT_EQ(history().back().code, QStringLiteral("P0133"));
    EXPECT_EQ(history().back().meaning, QStringLiteral("氧传感器电路响应过慢（第1排，传感器1）"));
    bool number = false;
    field(&MainWindowControls::编辑框_转速).toInt(&number);
    EXPECT_TRUE(number) << field(&MainWindowControls::编辑框_转速).toStdString();
    EXPECT_NE(field(&MainWindowControls::编辑框_电瓶电压), QStringLiteral("--"));

    // The car's codes, read through the menu.
    window->menus().读取车辆故障码->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridCodes().contains("P0420"); }, 10000));
    EXPECT_EQ(gridCodes(), QStringList({"车辆识别号", "P0133", "P0301", "P0420"}));

    // Cleared only after the confirmation, then read anew.
    dialogs.messageAnswers = {MessageAnswer::No};
    window->menus().清除车辆故障码->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    dialogs.messageAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
    window->menus().清除车辆故障码->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gridCodes().contains("无"); }, 10000));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, QStringLiteral("车辆的故障码已清除。"));

    window->reception().toggleReception();
    ASSERT_FALSE(window->reception().isReceiving());
    window->liveDisplay().flush();
    const QString lastSpeed = field(&MainWindowControls::编辑框_转速);
    const QString lastDistance = field(&MainWindowControls::编辑框_里程);

    // The recording replays to the same fields.
    const QString path = dir.filePath(QStringLiteral("adapter.DAT"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(live.receiveText().bytes());
    file.close();
    dialogs.fileAnswers.push_back(path);
    dialogs.messageAnswers = {MessageAnswer::Ok};  // give up what is shown
    window->replay().replayHistoryFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 20000));
    window->liveDisplay().flush();
    EXPECT_EQ(field(&MainWindowControls::编辑框_转速), lastSpeed);
    EXPECT_EQ(field(&MainWindowControls::编辑框_里程), lastDistance);
    EXPECT_EQ(field(&MainWindowControls::编辑框_喷油脉宽), QStringLiteral("--"));
}

}  // namespace
