#include "common/ProgramFiles.h"
#include "recording/HistoryReplay.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/TripReportWindow.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "support/XlsxReader.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A data file of a short drive: a fault code comes and goes, the car stands
// for a while, then moves.
QByteArray driveFile()
{
    QByteArray file;
    for (int i = 0; i < 40; ++i) {
        std::string f = frames::withBytes(frames::kExample, 2, i >= 10 && i < 15 ? "1234" : "0000");
        if (i < 20) f = frames::withBytes(f, 16, "00");
        f = frames::withBytes(
            f, 17,
            QByteArray::number(0x4D2 + i / 4, 16).toUpper().rightJustified(4, '0').toStdString());
        file += frames::dataFileLine(f);
    }
    return file;
}

TripReport reportOf(const QByteArray &file)
{
    TripReportBuilder b;
    for (const QByteArray &line : file.split('\n'))
        if (line.startsWith("FFFE")) b.addLine(line.trimmed().toStdString());
    return b.report(frameSecondsAtBaud(1200));
}

QStringList shownItems(const TripReportWindow &w)
{
    const auto *table = w.findChild<QTableWidget *>(QStringLiteral("表格_行程报告"));
    QStringList items;
    for (int r = 0; table && r < table->rowCount(); ++r)
        items << table->item(r, 0)->text() + u'=' + table->item(r, 1)->text();
    return items;
}

QStringList expectedItems(const TripReport &report)
{
    QStringList items;
    for (const auto &[name, value] : tripReportItems(report)) items << name + u'=' + value;
    return items;
}

class TripReportWindowTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    std::unique_ptr<MainWindow> window;
    QString drive;

    void SetUp() override
    {
        files.programFolder = folder.path();
        drive = writeTestFile(folder.filePath("drive.DAT"), driveFile());
        window = std::make_unique<MainWindow>(files, dialogs);
    }
};

TEST_F(TripReportWindowTest, ShownAfterAReplayEnds)
{
    EXPECT_EQ(window->findChild<TripReportWindow *>(), nullptr);
    dialogs.fileAnswers.push_back(drive);
    window->replay().replayHistoryFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 20000));
    auto *report = window->findChild<TripReportWindow *>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_EQ(report->windowTitle(), QStringLiteral("行程报告"));
    EXPECT_EQ(report->report(), reportOf(driveFile()));
    EXPECT_EQ(shownItems(*report), expectedItems(reportOf(driveFile())));

    report->findChild<QPushButton *>(QStringLiteral("按钮_复制报告"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), tripReportText(reportOf(driveFile())));

    // A second replay reports its own lines only.
    dialogs.messageAnswers.push_back(MessageAnswer::Ok);  // give up the shown data
    dialogs.fileAnswers.push_back(drive);
    window->replay().replayHistoryFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->replay().isRunning(); }, 20000));
    const auto reports = window->findChildren<TripReportWindow *>();
    ASSERT_FALSE(reports.isEmpty());
    for (const TripReportWindow *shown : reports) EXPECT_EQ(shown->report(), reportOf(driveFile()));
}

TEST_F(TripReportWindowTest, FromTheStatisticsListPopUp)
{
    // Nothing loaded yet: the list's usual answer.
    window->menus().行程报告->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{QStringLiteral("您还没有载入过记录哦！"), QStringLiteral("嘿嘿"),
                                 MessageButtons::Ok, MessageIcon::Information}));
    EXPECT_EQ(window->findChild<TripReportWindow *>(), nullptr);

    dialogs.fileAnswers.push_back(drive);
    window->statisticsLoader().loadStatisticsFile();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->statisticsLoader().isRunning(); }, 20000));
    window->menus().行程报告->trigger();
    auto *report = window->findChild<TripReportWindow *>();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(shownItems(*report), expectedItems(reportOf(driveFile())));
}

TEST(TripReportWindow, SavesTheFactsAsAWorkbookSheet)
{
    QTemporaryDir folder;
    ScriptedDialogService dialogs;
    QStringList opened;
    const TripReport report = reportOf(driveFile());
    TripReportWindow w(report, folder.path(), dialogs, [&](const QString &path) {
        opened << path;
        return true;
    });
    w.findChild<QPushButton *>(QStringLiteral("按钮_保存报告"))->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("行程报告")));
    EXPECT_EQ(QFileInfo(opened[0]).absolutePath(), QDir(folder.path()).absolutePath());
    const xlsx::Sheet sheet = xlsx::sheet(opened[0], 1);
    EXPECT_EQ(sheet.lastRow, static_cast<int>(tripReportItems(report).size()) + 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("导出Excel成功！")));
    EXPECT_TRUE(dialogs.messages[0].text.contains(QDir::toNativeSeparators(opened[0])));
}

}  // namespace
