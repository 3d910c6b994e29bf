/*
 * Tests loading a data file into the statistics table and getting the rows out again as a workbook
 * or CSV. The fixture wires reader, loader, table model and exporter to one set of window
 * controls, with scripted dialogs answering for the user. A test queues a file path, starts a load
 * and lets the event loop run until the loader is idle. It then reads the rows through the table
 * view's model, and the outcome from part 3 of the status bar and the recorded message boxes. The
 * exporter draws its rows from the loader, so a load has to come before an export that is to write
 * anything.
 */
#include "common/ProgramFiles.h"
#include "frame/DataFileReader.h"
#include "frame/ReceiveText.h"
#include "statistics/DataFileConverter.h"
#include "statistics/StatisticsExport.h"
#include "statistics/StatisticsLoader.h"
#include "statistics/StatisticsTableModel.h"
#include "support/Frames.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"
#include "support/XlsxReader.h"
#include "ui/MainWindowControls.h"
#include "ui/PipelineViews.h"
#include "ui/StatusBar.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using frames::dataFileLine;
using frames::kExample;
using frames::withBytes;

// The whole box a malformed line must raise, compared in one piece with the recorded request.
const MessageBoxRequest kInvalidFile{QStringLiteral("文件选择错误，请检查！"),
                                     QStringLiteral("无效文件"), MessageButtons::Ok,
                                     MessageIcon::Critical};

class StatisticsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary folder acts as the program folder, so the DATA folder offered in the
        // dialog and the exported workbooks lie inside it and vanish with it.
        files.programFolder = dir.path();
        buildMainWindowControls(&client, c, receiveText);
        // Starts disabled so that an enabled button after a load proves the end steps ran.
        c.按钮_保存数据->setEnabled(false);
        progress = std::make_unique<ReadingProgressBar>(c, statusBar);
        reader = std::make_unique<DataFileReader>(*progress, dialogs);
        loader = std::make_unique<StatisticsLoader>(files, *reader, dialogs, dataFileDialog);
        c.超级列表框_列表统计->setModel(&loader->model());
        exporter = std::make_unique<StatisticsExport>(files, *loader, statusBar, dialogs);
        // The opener only records the path and reports success, so no spreadsheet program starts
        // during a test.
        exporter->setDocumentOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }
    // Runs the export to its end; the workbook's path, or empty when none
    // was written.
    QString exportList()
    {
        QString written;
        // Connected before the export starts, so the result cannot be missed.
        QObject::connect(exporter.get(), &StatisticsExport::finished, exporter.get(),
                         [&](const QString &path, const SpreadsheetWriteResult &result) {
                             if (result.written) written = path;
                         });
        exporter->exportStatisticsListToExcel();
        // Waiting runs the event loop, which lets a queued finished signal arrive. EXPECT is used
        // because gtest's ASSERT macros return nothing and do not compile in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !exporter->isRunning(); }, 60000));
        // The lambda refers to a local variable of this call, so it must be gone before the
        // function returns; a later export would otherwise write through a dead reference.
        QObject::disconnect(exporter.get(), &StatisticsExport::finished, nullptr, nullptr);
        return written;
    }
    QString writeFile(const char *name, const QByteArray &content)
    {
        return writeTestFile(dir.filePath(QString::fromUtf8(name)), content);
    }
    // Loads a file to its end, whether it succeeds or not. A failed ASSERT in here leaves only
    // this helper, and the calling test carries on.
    void load(const QString &path)
    {
        // The answer is queued first because the loader asks for its file within the call below;
        // with no answer queued the dialog counts as cancelled.
        dialogs.fileAnswers.push_back(path);
        loader->loadStatisticsFile();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loader->isRunning(); }, 20000));
    }
    // Goes through the table view instead of the loader, so the tests see the model that the view
    // is attached to.
    QAbstractItemModel &list() const { return *c.超级列表框_列表统计->model(); }
    QString cell(int row, int column) const { return list().index(row, column).data().toString(); }

    // Members are destroyed in reverse order of declaration. The exporter therefore goes first,
    // then loader, reader and progress bar, while the controls, dialogs and files they were built
    // on still exist. Keep new members on the right side of that line.
    QTemporaryDir dir;
    ProgramFiles files;
    QWidget client;
    ReceiveText receiveText;
    MainWindowControls c;
    StatusBar statusBar;
    ScriptedDialogService dialogs;
    // Title and filter differ on purpose from what the statistics load asks for, which shows that
    // the load replaces them. The file name and the default suffix are expected to come through
    // unchanged.
    FileDialogRequest dataFileDialog{FileDialogMode::Open,
                                     QStringLiteral("请选择数据文件："),
                                     QStringLiteral("数据文件(*.txt)|*.txt|数据文件(*.dat)|*.dat"),
                                     QString(),
                                     QStringLiteral("上次.DAT"),
                                     QStringLiteral("txt")};
    std::unique_ptr<ReadingProgressBar> progress;
    std::unique_ptr<DataFileReader> reader;
    std::unique_ptr<StatisticsLoader> loader;
    std::unique_ptr<StatisticsExport> exporter;
    QStringList opened;
};

TEST_F(StatisticsList, ThirdLineInvalidLeavesTwoRowsAndTheMessage)
{
    // Two good lines, a malformed one of eight digits, then another good one. The load must stop
    // at the third, so the good fourth line never becomes a row.
    const QString path =
        writeFile("a.DAT", dataFileLine(kExample) + dataFileLine(withBytes(kExample, 10, "FFF6")) +
                               "0000FFFE\r\n" + dataFileLine(kExample));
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
    EXPECT_EQ(loader->linesRead(), 2);
    ASSERT_EQ(list().rowCount(), 2);
    EXPECT_EQ(list().columnCount(), 13);
    EXPECT_EQ(list().headerData(12, Qt::Horizontal).toString(), QStringLiteral("时钟"));
    QStringList first;
    // The expected values cover all 13 columns of the first row; the colon in the clock is the
    // full-width one.
    for (int col = 0; col < 13; ++col) first << cell(0, col);
    EXPECT_EQ(first, QStringList({"1", "0000", "12.4", "88", "3000", "12", "4", "7.5", "80",
                                  "123.4", "10", "8", QStringLiteral("14：05")}));
    EXPECT_EQ(cell(1, 0), QStringLiteral("2"));
    // The bytes put in at position 10 turn this column from the example's 12 into the infinity
    // sign.
    EXPECT_EQ(cell(1, 5), QStringLiteral("∞"));

    // The end steps ran.
    EXPECT_TRUE(c.进度条1->isHidden());
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    EXPECT_TRUE(c.按钮_保存数据->isEnabled());
    EXPECT_FALSE(c.时钟_标注->isActive());
    EXPECT_FALSE(reader->isRunning());
}

TEST_F(StatisticsList, SecondLoadReplacesTheFirstAndAnEmptyFileEmptiesTheList)
{
    load(writeFile("a.DAT",
                   dataFileLine(kExample) + dataFileLine(kExample) + dataFileLine(kExample)));
    ASSERT_EQ(list().rowCount(), 3);

    // 091E is hex for 9 and 30, shown in the clock column as 9：30 without a leading zero. Putting
    // the changed line first makes a leftover first row from the earlier file show up.
    load(
        writeFile("b.DAT", dataFileLine(withBytes(kExample, 23, "091E")) + dataFileLine(kExample)));
    EXPECT_EQ(loader->linesRead(), 2);
    ASSERT_EQ(list().rowCount(), 2);
    // Numbering starts again at 1 with each load instead of running on from the three earlier
    // rows.
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(0, 12), QStringLiteral("9：30"));

    // An empty file counts as a completed load: no rows, the usual finish text and no message box.
    load(writeFile("e.DAT", {}));
    EXPECT_EQ(loader->linesRead(), 0);
    EXPECT_EQ(list().rowCount(), 0);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StatisticsList, CancelledDialogLeavesTheListAsItWas)
{
    load(writeFile("a.DAT", dataFileLine(kExample)));
    // Text and button are set to values the end steps would change, so a cancelled load that ran
    // them anyway would be caught.
    statusBar.setPart(3, QStringLiteral("接收中"));
    c.按钮_保存数据->setEnabled(false);

    loader->loadStatisticsFile();  // no scripted answer: cancelled
    EXPECT_FALSE(loader->isRunning());
    EXPECT_EQ(list().rowCount(), 1);
    EXPECT_EQ(loader->linesRead(), 1);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("接收中"));
    EXPECT_FALSE(c.按钮_保存数据->isEnabled());
}

TEST_F(StatisticsList, FileThatCannotBeOpenedIsReported)
{
    load(writeFile("a.DAT", dataFileLine(kExample)));
    // This file is never created, so opening it fails. One message after both loads also proves
    // that the first was silent.
    load(dir.filePath(QStringLiteral("gone.DAT")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("gone.DAT")));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(list().rowCount(), 1);  // the previous load stays
}

TEST_F(StatisticsList, LargeFileLoadsInSlicesWhileTheWindowAnswers)
{
    constexpr int kLines = 200000;
    const QString path = writeFile("big.DAT", dataFileLine(kExample).repeated(kLines));
    int ticks = 0;
    // A timer with interval 0 fires whenever the event loop has nothing else waiting, so its ticks
    // show that the loop kept running during the load.
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++ticks; });
    other.start(0);
    dialogs.fileAnswers.push_back(path);
    loader->loadStatisticsFile();
    // Checked before any event is processed: the load has begun but cannot yet have finished.
    EXPECT_TRUE(loader->isRunning());
    // The client widget is never shown, so isVisible() would be false whatever the bar's state;
    // isVisibleTo() asks whether it would show along with the client.
    EXPECT_TRUE(c.进度条1->isVisibleTo(&client));
    EXPECT_EQ(c.进度条1->maximum(), kLines);
    EXPECT_EQ(statusBar.part(3), QStringLiteral("正在读取历史数据，请耐心等候。。。"));
    EXPECT_TRUE(c.时钟_标注->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loader->isRunning(); }, 20000));
    EXPECT_EQ(list().rowCount(), kLines);
    EXPECT_EQ(cell(kLines - 1, 0), QString::number(kLines));
    EXPECT_GT(ticks, 1);  // other events ran between slices
}

// A load that another reading stops (a replay started, even one whose
// dialog is then cancelled) says in the status bar and in the list how far
// it got; the next whole load no longer does.
TEST_F(StatisticsList, AnInterruptedLoadSaysSo)
{
    constexpr int kLines = 200000;
    const QString path = writeFile("big.DAT", dataFileLine(kExample).repeated(kLines));
    dialogs.fileAnswers.push_back(path);
    loader->loadStatisticsFile();
    // Waits for the first rows only, because the stop has to hit a load that is partly done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list().rowCount() > 0; }, 20000));
    reader->stop();
    // Stopping the reader ends the load at once, with no further turn of the event loop.
    EXPECT_FALSE(loader->isRunning());
    const int rows = list().rowCount();
    // Guards the premise: if the whole file were already in, nothing would have been interrupted
    // and the checks below would mean nothing.
    ASSERT_LT(rows, kLines);
    const QString note =
        QStringLiteral("读取已停止：只读入了 %1 行（文件共约 %2 行）").arg(rows).arg(kLines);
    EXPECT_EQ(statusBar.part(3), note);
    EXPECT_EQ(loader->model().incompleteNote(), note);
    EXPECT_EQ(list().headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号（未读完）"));
    EXPECT_EQ(list().headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), note);

    load(writeFile("a.DAT", dataFileLine(kExample)));
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    EXPECT_TRUE(loader->model().incompleteNote().isEmpty());
    EXPECT_EQ(list().headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
}

// Hostile data files: each ends the load where it must, with what it says.
TEST_F(StatisticsList, HostileFiles)
{
    const QByteArray line = dataFileLine(kExample);
    // The bare frame without a line end, for building lines with other endings or cut short.
    const QByteArray frame(kExample.data(), qsizetype(kExample.size()));
    struct Case {
        const char *name;
        QByteArray bytes;
        int rows;
        const char *message;  // nullptr: none
    };
    // The extra CR must not produce rows of its own, and a last frame without a line end still
    // counts. The over-long line has 4 + 70000 = 70004 characters, above the limit of 65536, so
    // the load ends with one row and the good line after it is not read.
    const Case cases[] = {
        {"CR CR LF line ends", frame + "\r\r\n" + frame + "\r\r\n" + frame, 3, nullptr},
        {"a byte-order mark and blank last lines", "\xEF\xBB\xBF" + line + line + "\r\n \r\n", 2,
         nullptr},
        {"a cut last line stays in the list", line + line + frame.left(30), 3, nullptr},
        {"an over-long line", line + "FFFE" + QByteArray(70000, '0') + "\r\n" + line, 1,
         "文件第2行过长（超过65536个字符），不是行车电脑数据，请检查！"},
    };
    // Inside this loop c is the test case and hides the fixture's controls of the same name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so messages of the previous case must go before this one's
        // are counted.
        dialogs.messages.clear();
        load(writeFile("h.DAT", c.bytes));
        EXPECT_EQ(list().rowCount(), c.rows);
        ASSERT_EQ(dialogs.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));
    }
}

TEST_F(StatisticsList, ExportReadBackFromTheWorkbook)
{
    const QString data =
        writeFile("a.DAT", dataFileLine(kExample) + dataFileLine(withBytes(kExample, 10, "FFF6")) +
                               dataFileLine(withBytes(kExample, 23, "091E")));
    load(data);
    const QString path = exportList();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).dir(), QDir(dir.path()));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("行驶记录表")));
    EXPECT_EQ(opened, QStringList{path});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{QStringLiteral("导出Excel成功！\r\n\r\n文件保存在：\r\n") +
                                     QDir::toNativeSeparators(path) +
                                     QStringLiteral("\r\n\r\n是否打开文件所在的文件夹？"),
                                 QStringLiteral("导出成功"), MessageButtons::YesNo,
                                 MessageIcon::Information}));
    EXPECT_EQ(statusBar.part(3), QStringLiteral("读取完成！"));  // what it showed before

    EXPECT_EQ(xlsx::sheetNames(path), QStringList{"表格1"});
    const xlsx::Sheet s = xlsx::sheet(path, 1);
    EXPECT_EQ(s.merges, QStringList{"A1:M1"});
    EXPECT_EQ(s.cells.at("A1").text, QStringLiteral("行驶记录表"));
    EXPECT_TRUE(xlsx::style(path, s.cells.at("A1").style).underline);
    // Row 1 holds the title and row 2 the headings, so three records end at row 5.
    EXPECT_EQ(s.lastRow, 5);
    const QString columns = QStringLiteral("ABCDEFGHIJKLM");
    for (int col = 0; col < 13; ++col) {
        const QString column(columns[col]);
        EXPECT_EQ(s.cells.at(column + u'2').text,
                  list().headerData(col, Qt::Horizontal).toString());
        // Every cell shows what the list shows; numbers are numbers.
        for (int row = 0; row < 3; ++row) {
            const xlsx::Cell &xc = s.cells.at(column + QString::number(row + 3));
            EXPECT_EQ(xc.text, cell(row, col)) << "row " << row << ", column " << col;
            // Column 1 stays text because 0000 would lose its zeros as a number, column 12 because
            // it is a clock. In row 1, column 5 holds the infinity sign, which is no number
            // either.
            EXPECT_EQ(xc.number, col != 1 && col != 12 && !(row == 1 && col == 5))
                << "row " << row << ", column " << col;
        }
    }

    // The converter writes the same workbook without a window.
    const QString converted = dir.filePath(QStringLiteral("converted.xlsx"));
    ConvertOptions options;
    options.output = ConvertOutput::Workbook;
    const ConvertResult r = convertDataFile(data, converted, options);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const xlsx::Sheet t = xlsx::sheet(converted, 1);
    // With equal counts, finding each cell of one workbook in the other also proves that the other
    // has no extra cells.
    ASSERT_EQ(t.cells.size(), s.cells.size());
    for (const auto &[ref, xc] : s.cells) {
        EXPECT_EQ(t.cells.at(ref).text, xc.text) << ref.toStdString();
        EXPECT_EQ(t.cells.at(ref).number, xc.number) << ref.toStdString();
    }
}

TEST_F(StatisticsList, ExportOfAnEmptyListWritesNothing)
{
    // Called directly, not through exportList(), because the refusal comes within the call and
    // there is no run to wait for.
    exporter->exportStatisticsListToExcel();
    EXPECT_FALSE(exporter->isRunning());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{QStringLiteral("您还没有载入过记录哦！"), QStringLiteral("嘿嘿"),
                                 MessageButtons::Ok, MessageIcon::Information}));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StatisticsList, LongListContinuesOnFurtherSheets)
{
    load(writeFile("a.DAT", dataFileLine(kExample).repeated(7)));
    // The limit includes title and heading rows, so 5 - 2 = 3 records fit, and seven records
    // spread over three sheets as 3 + 3 + 1.
    exporter->setSheetRowLimit(5);  // three rows a sheet
    const QString path = exportList();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(xlsx::sheetNames(path), (QStringList{"表格1", "表格2", "表格3"}));
    for (int k = 1; k <= 3; ++k) {
        const xlsx::Sheet s = xlsx::sheet(path, k);
        EXPECT_EQ(s.merges, QStringList{"A1:M1"});
        EXPECT_EQ(s.cells.at("M2").text, QStringLiteral("时钟"));
    }
    // The seventh record is the first data row of the third sheet, and its number runs on across
    // sheets.
    EXPECT_EQ(xlsx::sheet(path, 3).cells.at("A3").text, QStringLiteral("7"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("共写入3个表格")));
}

TEST_F(StatisticsList, ExportKeepsTheRowsOfItsCommandWhenTheListIsReloaded)
{
    load(writeFile("a.DAT", dataFileLine(kExample).repeated(20000)));
    QString path;
    // Connected by hand because exportList() would wait for the end, and the reload has to happen
    // while the export runs.
    QObject::connect(exporter.get(), &StatisticsExport::finished, exporter.get(),
                     [&](const QString &p, const SpreadsheetWriteResult &r) {
                         if (r.written) path = p;
                     });
    exporter->exportStatisticsListToExcel();
    EXPECT_TRUE(exporter->isRunning());  // the window's thread is free at once
    load(writeFile("b.DAT", dataFileLine(withBytes(kExample, 23, "091E"))));
    ASSERT_EQ(list().rowCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exporter->isRunning(); }, 60000));
    ASSERT_FALSE(path.isEmpty());
    const xlsx::Sheet s = xlsx::sheet(path, 1);
    // 20000 records plus title and headings give 20002 rows. The last one still shows the old
    // file's clock, not the 9：30 of the reload.
    EXPECT_EQ(s.lastRow, 20002);
    EXPECT_EQ(s.cells.at("M20002").text, QStringLiteral("14：05"));
}

TEST_F(StatisticsList, ConverterCsvMatchesTheListCellForCell)
{
    const QString data =
        writeFile("a.DAT", dataFileLine(kExample) + dataFileLine(withBytes(kExample, 10, "FDE8")) +
                               dataFileLine(withBytes(kExample, 10, "2711")) +
                               dataFileLine(withBytes(kExample, 23, "0C00")) +
                               dataFileLine(withBytes(kExample, 23, "1800")) +
                               dataFileLine(withBytes(kExample, 4, "FFFF")));
    load(data);
    const QString csv = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(convertDataFile(data, csv).ok);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first line holds the headings, hence row + 1 below. Skipping empty parts drops the empty
    // piece after a final line end.
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), list().rowCount() + 1);
    for (int row = 0; row < list().rowCount(); ++row) {
        // A plain split is enough as long as no cell contains a comma; the check for 13 parts
        // would expose one that does.
        const QStringList cells = lines[row + 1].split(u',');
        ASSERT_EQ(cells.size(), 13);
        for (int col = 0; col < 13; ++col)
            EXPECT_EQ(cells[col], cell(row, col)) << row << ", " << col;
    }
}

}  // namespace
