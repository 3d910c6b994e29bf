#include "acquisition/ReceiveText.h"
#include "app/SharedState.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "ui/MainWindowControls.h"
#include "ui/StatusBar.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using frames::kExample;
using frames::withBytes;

const MessageBoxRequest kInvalidFile{QStringLiteral("文件选择错误，请检查！"), QStringLiteral("无效文件"),
                                     MessageButtons::Ok, MessageIcon::Critical};

QByteArray line(std::string_view frame) { return QByteArray(frame.data(), 56) + "\r\n"; }

class StatisticsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.programFolder = dir.path();
        buildMainWindowControls(&client, c, receiveText);
        c.按钮_保存数据->setEnabled(false);
        loader = std::make_unique<StatisticsLoader>(state, c, statusBar, dialogs, dataFileDialog);
    }
    QString writeFile(const char *name, const QByteArray &content)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    void load(const QString &path)
    {
        dialogs.fileAnswers.push_back(path);
        loader->loadStatisticsFile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loader->isRunning(); }, 20000));
    }
    QAbstractItemModel &list() const { return *c.超级列表框_列表统计->model(); }
    QString cell(int row, int column) const { return list().index(row, column).data().toString(); }

    QTemporaryDir dir;
    SharedState state;
    QWidget client;
    ReceiveText receiveText;
    MainWindowControls c;
    StatusBar statusBar;
    ScriptedDialogService dialogs;
    FileDialogRequest dataFileDialog{FileDialogMode::Open, QStringLiteral("请选择数据文件："),
                                     QStringLiteral("数据文件(*.txt)|*.txt|数据文件(*.dat)|*.dat"),
                                     QString(), QStringLiteral("上次.DAT"), QStringLiteral("txt")};
    std::unique_ptr<StatisticsLoader> loader;
};

TEST_F(StatisticsList, ThirdLineInvalidLeavesTwoRowsAndTheMessage)
{
    const QString path = writeFile("a.DAT", line(kExample) + line(withBytes(kExample, 10, "FFF6")) +
                                                "0000FFFE\r\n" + line(kExample));
    load(path);

    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const FileDialogRequest &d = dialogs.fileDialogs[0];
    EXPECT_EQ(d.mode, FileDialogMode::Open);
    EXPECT_EQ(d.title, QStringLiteral("请选择行车电脑历史数据文件："));
    EXPECT_EQ(d.filter, QStringLiteral("数据文件(*.dat)|*.DAT|"));
    EXPECT_EQ(d.folder, dir.filePath(QStringLiteral("DATA")));
    EXPECT_EQ(d.fileName, QStringLiteral("上次.DAT"));  // kept from the last use
    EXPECT_EQ(d.defaultSuffix, QStringLiteral("txt"));

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], kInvalidFile);
    EXPECT_EQ(state.statisticsRowNumber, 2);
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().columnCount(), 13);
    EXPECT_EQ(list().headerData(12, Qt::Horizontal).toString(), QStringLiteral("时钟"));
    QStringList first;
    for (int col = 0; col < 13; ++col) first << cell(0, col);
    EXPECT_EQ(first, QStringList({"1", "0000", "12.4", "88", "3000", "12", "4", "7.5", "80",
                                  "123.4", "10", "8", QStringLiteral("14：05")}));
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(cell(1, 5), QStringLiteral("∞"));

    // The end steps ran.
    EXPECT_TRUE(c.进度条1->isHidden());
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    EXPECT_TRUE(c.按钮_保存数据->isEnabled());
    EXPECT_FALSE(c.时钟_标注->isActive());
    EXPECT_FALSE(state.historyFileHandle->isOpen());
}

TEST_F(StatisticsList, SecondLoadReplacesTheFirstAndAnEmptyFileEmptiesTheList)
{
    load(writeFile("a.DAT", line(kExample) + line(kExample) + line(kExample)));
    ASSERT_EQ(list().rowCount(), 3);

    load(writeFile("b.DAT", line(withBytes(kExample, 23, "091E")) + line(kExample)));
    EXPECT_EQ(state.statisticsRowNumber, 2);
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 12), QStringLiteral("9：30"));

    load(writeFile("e.DAT", {}));
    EXPECT_EQ(state.statisticsRowNumber, 0);
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StatisticsList, CancelledDialogLeavesTheListAsItWas)
{
    load(writeFile("a.DAT", line(kExample)));
    statusBar.setPart(3, QStringLiteral("接收中"));
    c.按钮_保存数据->setEnabled(false);

    loader->loadStatisticsFile();  // no scripted answer: cancelled
    EXPECT_FALSE(loader->isRunning());
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(state.statisticsRowNumber, 1);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("接收中"));
    EXPECT_FALSE(c.按钮_保存数据->isEnabled());
}

TEST_F(StatisticsList, FileThatCannotBeOpenedIsReported)
{
    load(writeFile("a.DAT", line(kExample)));
    load(dir.filePath(QStringLiteral("gone.DAT")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("gone.DAT")));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(list().rowCount(), 1);  // the previous load stays
}

TEST_F(StatisticsList, LargeFileLoadsInSlicesWhileTheWindowAnswers)
{
    constexpr int kLines = 200000;
    const QString path = writeFile("big.DAT", line(kExample).repeated(kLines));
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(0);
    dialogs.fileAnswers.push_back(path);
    loader->loadStatisticsFile();
    EXPECT_TRUE(loader->isRunning());
    EXPECT_TRUE(c.进度条1->isVisibleTo(&client));
    EXPECT_EQ(c.进度条1->maximum(), kLines);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    EXPECT_TRUE(c.时钟_标注->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loader->isRunning(); }, 20000));
    EXPECT_EQ(list().rowCount(), kLines);
    EXPECT_EQ(cell(kLines - 1, 0), QString::number(kLines));
    EXPECT_GT(ticks, 1);  // other events ran between slices
}

}  // namespace
