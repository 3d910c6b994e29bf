#include "statistics/DataFileConverter.h"
#include "support/Frames.h"
#include "support/TestFiles.h"
#include "support/WriteFaults.h"
#include "support/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using frames::dataFileLine;
using frames::kExample;
using frames::withBytes;

const QByteArray kStatisticsHeader =
    "序号,故障码,电瓶电压,水温,转速,点火提前角,喷油脉宽,瞬时油耗,车速,里程,总耗油量,平均油耗,"
    "时钟\r\n";

class Converter : public ::testing::Test {
protected:
    QString write(const char *name, const QByteArray &content)
    {
        return writeTestFile(dir.filePath(QString::fromUtf8(name)), content);
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir dir;
    QString out() const { return dir.filePath(QStringLiteral("out.csv")); }
};

TEST_F(Converter, StatisticsRowsMatchTheList)
{
    const QString in =
        write("a.DAT", dataFileLine(kExample) + dataFileLine(withBytes(kExample, 10, "FFF6")));
    const ConvertResult r = convertDataFile(in, out());
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.rowsConverted, 2);
    EXPECT_EQ(read(out()), kStatisticsHeader +
                               "1,0000,12.4,88,3000,12,4,7.5,80,123.4,10,8,14：05\r\n"
                               "2,0000,12.4,88,3000,∞,4,7.5,80,123.4,10,8,14：05\r\n");
}

TEST_F(Converter, LiveModeShowsOneByteFormsAndUnits)
{
    // Advance 27 11 is the signed one-byte form (-2.39); consumption with a
    // raw above 10000 is per hour, (256 - 0xE7) * 0.01.
    const QString in =
        write("a.DAT", dataFileLine(withBytes(withBytes(kExample, 10, "2711"), 14, "FFE7")));
    const ConvertResult r =
        convertDataFile(in, out(), {ConvertMode::Live, ConvertOutput::Csv, true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<QByteArray> rows = read(out()).split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("\xEF\xBB\xBF序号,故障码,"));
    EXPECT_EQ(rows[1], "1,0000,12.4,88,3000,-2.39,4,0.25,L/小时,80,123.4,10,8,14：05\r");
}

TEST_F(Converter, FieldsNotGivenAreEmptyCellsOrDashes)
{
    std::string line = withBytes(withBytes(kExample, 4, "FFFF"), 10, "7FFF");
    line = withBytes(withBytes(line, 12, "FFFF"), 14, "7FFF");
    const QString in = write("a.DAT", dataFileLine(line));
    ASSERT_TRUE(convertDataFile(in, out(), {ConvertMode::Live, ConvertOutput::Csv, false}).ok);
    EXPECT_EQ(read(out()).split('\n').value(1),
              "1,0000,,88,3000,,,,L/100km,80,123.4,10,8,14：05\r");
    ASSERT_TRUE(convertDataFile(in, out()).ok);
    EXPECT_EQ(read(out()).split('\n').value(1),
              "1,0000,--,88,3000,--,--,--,80,123.4,10,8,14：05\r");
}

TEST_F(Converter, InvalidLineStopsWithItsNumberAndKeepsEarlierRows)
{
    const QString in = write("a.DAT", dataFileLine(kExample) + dataFileLine(kExample) + "0000\r\n" +
                                          dataFileLine(kExample));
    const ConvertResult r = convertDataFile(in, out());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rowsConverted, 2);
    EXPECT_TRUE(r.error.contains(QStringLiteral("line 3"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("2 rows"))) << r.error.toStdString();
    EXPECT_EQ(read(out()).count('\n'), 3);  // header and two rows
}

TEST_F(Converter, AnOverLongLineIsReportedAsTooLong)
{
    const QString in = write("a.DAT", dataFileLine(kExample) + "FFFE" + QByteArray(100000, '0') +
                                          "\r\n" + dataFileLine(kExample));
    const ConvertResult r = convertDataFile(in, out());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rowsConverted, 1);
    EXPECT_TRUE(r.error.contains(QStringLiteral("line 2 is too long"))) << r.error.toStdString();
}

// Neither a byte-order mark nor blank lines at the end make a data file
// damaged; CR CR LF line ends are line ends.
TEST_F(Converter, ByteOrderMarkBlankLinesAndLineEnds)
{
    const QByteArray two = dataFileLine(kExample) + dataFileLine(kExample);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + two},
        {"an empty last line", two + "\r\n"},
        {"blank last lines", two + "  \r\n\t\r\n\n"},
        {"CR CR LF",
         QByteArray(kExample.data(), 56) + "\r\r\n" + QByteArray(kExample.data(), 56) + "\r\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = write("a.DAT", c.bytes);
        for (ConvertMode mode : {ConvertMode::Statistics, ConvertMode::Live, ConvertMode::Report}) {
            const ConvertResult r = convertDataFile(in, out(), {mode, ConvertOutput::Csv, false});
            EXPECT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.rowsConverted, 2);
        }
    }
}

// The workbook is written under ".NAME.xlsx.part" first: an input of that
// name is refused, never overwritten or removed.
TEST_F(Converter, TheInputIsNeverTheWorkbooksTemporaryFile)
{
    const QString in = write(".o.xlsx.part", dataFileLine(kExample));
    ConvertOptions options;
    options.output = ConvertOutput::Workbook;
    const ConvertResult r = convertDataFile(in, dir.filePath(QStringLiteral("o.xlsx")), options);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("temporary file"))) << r.error.toStdString();
    EXPECT_EQ(read(in), dataFileLine(kExample));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("o.xlsx"))));

    QProcess p;
    p.start(QStringLiteral(CONVERT_PATH), {in, dir.filePath(QStringLiteral("o.xlsx"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().contains("temporary file"));
    EXPECT_EQ(read(in), dataFileLine(kExample));
}

// The row limit of a sheet concerns a CSV of rows; the report of a long
// recording is a few lines of text and prints no such warning.
TEST_F(Converter, TheReportOfALongRecordingWarnsOfNoRowLimit)
{
    QByteArray lines;
    const QByteArray line = dataFileLine(kExample);
    lines.reserve(line.size() * (kSpreadsheetDataRows + 1));
    for (long long i = 0; i <= kSpreadsheetDataRows; ++i) lines += line;
    const QString in = write("long.DAT", lines);
    lines.clear();
    QProcess p;
    p.start(QStringLiteral(CONVERT_PATH), {QStringLiteral("--report"), in});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardError(), QByteArray());
    EXPECT_TRUE(p.readAllStandardOutput().contains("帧数：1048576\n"));
}

TEST_F(Converter, EmptyInputGivesTheHeaderOnly)
{
    const ConvertResult r = convertDataFile(write("e.DAT", {}), out());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.rowsConverted, 0);
    EXPECT_EQ(read(out()), kStatisticsHeader);
}

TEST_F(Converter, MissingInputAndUnwritableOutputFail)
{
    const ConvertResult missing = convertDataFile(dir.filePath(QStringLiteral("none.DAT")), out());
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("none.DAT")));
    EXPECT_FALSE(QFile::exists(out()));

    const QString in = write("a.DAT", dataFileLine(kExample));
    const ConvertResult unwritable =
        convertDataFile(in, dir.filePath(QStringLiteral("no/such/folder/out.csv")));
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.error.contains(QStringLiteral("out.csv")));
}

// A disk that fills up while the CSV or the report is written, or a rename
// that fails at the end: the conversion fails and an earlier file stays.
TEST_F(Converter, AFailedWriteKeepsTheEarlierOutput)
{
    QByteArray lines;
    for (int i = 0; i < 200; ++i) lines += dataFileLine(kExample);
    const QString in = write("a.DAT", lines);
    for (ConvertMode mode : {ConvertMode::Statistics, ConvertMode::Live, ConvertMode::Report}) {
        const ConvertOptions options{mode, ConvertOutput::Csv, false};
        ASSERT_TRUE(convertDataFile(in, out(), options).ok);
        const qint64 size = QFileInfo(out()).size();
        write("out.csv", "earlier output\r\n");
        for (const WriteFault &fault : writeFaults(size)) {
            SCOPED_TRACE(fault.what + " in mode " + std::to_string(int(mode)));
            ConvertResult r;
            {
                InjectedWriteFault injected(fault);
                r = convertDataFile(in, out(), options);
            }
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QStringLiteral("out.csv: write failed")))
                << r.error.toStdString();
            EXPECT_EQ(read(out()), "earlier output\r\n");
            EXPECT_EQ(QDir(dir.path())
                          .entryList({QStringLiteral("out.csv*")}, QDir::Files | QDir::Hidden),
                      QStringList{"out.csv"})
                << "nothing left beside it";
        }
    }
}

// A pipe named as the output (as /dev/stdout may be) is written into, never
// replaced by a file.
TEST_F(Converter, WritesIntoAPipe)
{
    const QString in = write("a.DAT", dataFileLine(kExample));
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // Its reading end is open before the conversion, which then neither
    // waits for a reader nor fills the pipe.
    const int reader = ::open(pipe.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ConvertResult r = convertDataFile(in, QFile::decodeName(pipe));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QByteArray received(4096, '\0');
    const ssize_t n = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);
    received.resize(std::max<ssize_t>(n, 0));
    EXPECT_TRUE(received.startsWith(kStatisticsHeader));
    EXPECT_EQ(received.count('\n'), 2);
    EXPECT_FALSE(QFileInfo(QFile::decodeName(pipe)).isFile()) << "still a pipe";
}

TEST_F(Converter, WorkbookNeedsAFileAndTheStatisticsColumns)
{
    const QString in = write("a.DAT", dataFileLine(kExample));
    ConvertOptions options;
    options.output = ConvertOutput::Workbook;
    EXPECT_FALSE(convertDataFile(in, QStringLiteral("-"), options).ok);
    options.mode = ConvertMode::Live;
    EXPECT_FALSE(convertDataFile(in, dir.filePath(QStringLiteral("x.xlsx")), options).ok);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.xlsx"))));
}

TEST_F(Converter, CommandLineExitStatusAndMessages)
{
    const QString good = write("good.DAT", dataFileLine(kExample) + dataFileLine(kExample));
    const QString bad =
        write("bad.DAT", dataFileLine(kExample) + dataFileLine(kExample) + "0000\r\n");
    struct Case {
        const char *what;
        QStringList args;
        int status;
        const char *inOutput;  // in standard output, or in standard error when the status is not 0
        const char *written;   // a file the run leaves, or nullptr
    };
    const Case cases[] = {
        {"help", {"--help"}, 0, "Usage: ordavia-convert", nullptr},
        {"CSV to standard output", {good}, 0, "1,0000,12.4,88,3000", nullptr},
        {"CSV to a file", {good, dir.filePath("t.csv")}, 0, "", "t.csv"},
        {"workbook", {good, dir.filePath("t.xlsx")}, 0, "", "t.xlsx"},
        {"no input", {}, 2, "no input file given", nullptr},
        {"unknown option", {"--fast", good}, 2, "unknown option --fast", nullptr},
        {"live workbook", {"--live", good, dir.filePath("l.xlsx")}, 2, "CSV only", nullptr},
        {"missing input", {dir.filePath("none.DAT")}, 1, "none.DAT: no such file", nullptr},
        {"invalid line",
         {bad, dir.filePath("b.csv")},
         1,
         "line 3 does not begin with FFFE; 2 rows",
         "b.csv"},
        {"unwritable output",
         {good, dir.filePath("no/such/t.csv")},
         1,
         "cannot be written",
         nullptr},
        {"output is the input", {good, good}, 2, "same file", nullptr},
        {"the input spelled otherwise",
         {good, dir.filePath("sub/../good.DAT")},
         2,
         "same file",
         nullptr},
        {"the input through a link", {good, dir.filePath("link.DAT")}, 2, "same file", nullptr},
        {"spreadsheet CSV", {"--spreadsheet", good, dir.filePath("s.csv")}, 0, "", "s.csv"},
    };
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    QFile::link(good, dir.filePath(QStringLiteral("link.DAT")));
    const QByteArray goodBytes = read(good);
    for (const Case &c : cases) {
        QProcess p;
        p.start(QStringLiteral(CONVERT_PATH), c.args);
        ASSERT_TRUE(p.waitForFinished(30000)) << c.what;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << c.what;
        EXPECT_EQ(p.exitCode(), c.status) << c.what;
        const QByteArray text =
            c.status == 0 ? p.readAllStandardOutput() : p.readAllStandardError();
        EXPECT_TRUE(text.contains(c.inOutput)) << c.what << ": " << text.toStdString();
        if (c.written) {
            EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.written)))) << c.what;
        }
        EXPECT_EQ(read(good), goodBytes) << c.what << ": the input is never touched";
    }
}

// Cells taken from the file's bytes: a damaged line's fault code can hold
// anything. In CSV it stays valid UTF-8 and never starts a formula; the
// spreadsheet form keeps every code as text; the workbook writes codes as
// text cells.
TEST_F(Converter, FaultCodesStayTextAndSafe)
{
    const auto line = [](const char *code) {
        std::string frame(kExample);
        frame.replace(4, 4, code);
        return dataFileLine(frame);
    };
    struct Case {
        const char *code;
        const char *csv;          // the cell in plain CSV
        const char *spreadsheet;  // the cell in the spreadsheet form
    };
    const Case cases[] = {
        {"0123", "0123", "\"=\"\"0123\"\"\""},
        {"1E10", "1E10", "\"=\"\"1E10\"\"\""},
        {"=1+1", "'=1+1", "\"=\"\"=1+1\"\"\""},
        {"+123", "'+123", "\"=\"\"+123\"\"\""},
        {"-1-1", "'-1-1", "\"=\"\"-1-1\"\"\""},
        {"@SUM", "'@SUM", "\"=\"\"@SUM\"\"\""},
        {"\"1,2", "\"\"\"1,2\"", "\"=\"\"\"\"\"\"1,2\"\"\""},
        // Tab and semicolon separate cells in a spreadsheet's default import
        // as the comma does; a formula after blanks is still a formula.
        {"1\t23", "\"1\t23\"", "\"=\"\"1\t23\"\"\""},
        {"1;23", "\"1;23\"", "\"=\"\"1;23\"\"\""},
        {" =12", "' =12", "\"=\"\" =12\"\"\""},
        {"\t=12", "\"'\t=12\"", "\"=\"\"\t=12\"\"\""},
        {" 1-2", " 1-2", "\"=\"\" 1-2\"\"\""},
        {"\xFF\xFE"
         "12",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "12",
         "\"=\"\"\xEF\xBF\xBD\xEF\xBF\xBD"
         "12\"\"\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString in = write("codes.DAT", line(c.code));
        for (bool spreadsheet : {false, true}) {
            for (ConvertMode mode : {ConvertMode::Statistics, ConvertMode::Live}) {
                ConvertOptions options;
                options.mode = mode;
                options.spreadsheetSafe = spreadsheet;
                ASSERT_TRUE(convertDataFile(in, out(), options).ok);
                const QByteArray text = read(out());
                EXPECT_EQ(text.startsWith("\xEF\xBB\xBF"), spreadsheet) << "a BOM for the import";
                const QByteArray row = text.split('\n').value(1);
                EXPECT_TRUE(
                    row.startsWith(QByteArray("1,") + (spreadsheet ? c.spreadsheet : c.csv) + ','))
                    << row.toStdString();
                QStringDecoder utf8(QStringDecoder::Utf8);
                const QString decoded = utf8(text);
                EXPECT_FALSE(utf8.hasError()) << "valid UTF-8";
            }
        }
    }

    // The workbook: every fault code a text cell, numbers stay numbers.
    const QString in = write("w.DAT", line("1234") + line("0123") + line("12A4") + line("=1+1"));
    ConvertOptions options;
    options.output = ConvertOutput::Workbook;
    const QString workbook = dir.filePath(QStringLiteral("w.xlsx"));
    ASSERT_TRUE(convertDataFile(in, workbook, options).ok);
    const xlsx::Sheet sheet = xlsx::sheet(workbook, 1);
    const char *codes[] = {"1234", "0123", "12A4", "=1+1"};
    for (int r = 0; r < 4; ++r) {
        const QString ref = QStringLiteral("B%1").arg(r + 3);
        ASSERT_TRUE(sheet.cells.count(ref)) << r;
        EXPECT_EQ(sheet.cells.at(ref).text, QString::fromLatin1(codes[r]));
        EXPECT_FALSE(sheet.cells.at(ref).number) << codes[r];
        EXPECT_TRUE(sheet.cells.at(QStringLiteral("C%1").arg(r + 3)).number);
    }
}

// Killed while the workbook is being written: the earlier workbook at the
// target name is still there, whole.
TEST_F(Converter, AKilledWorkbookExportLeavesTheEarlierFile)
{
    const QString target = dir.filePath(QStringLiteral("k.xlsx"));
    ConvertOptions options;
    options.output = ConvertOutput::Workbook;
    ASSERT_TRUE(convertDataFile(write("small.DAT", dataFileLine(kExample)), target, options).ok);
    const QByteArray before = read(target);
    QByteArray lines;
    for (int i = 0; i < 200000; ++i) lines += dataFileLine(kExample);
    const QString in = write("big.DAT", lines);
    const QStringList known = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    QProcess convert;
    convert.start(QStringLiteral(CONVERT_PATH), {in, target});
    ASSERT_TRUE(convert.waitForStarted());
    // The final write has begun once anything new appears beside the target
    // or the target itself changes.
    bool killed = false;
    while (convert.state() == QProcess::Running) {
        const QStringList now = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (now != known || QFileInfo(target).size() != before.size()) {
            convert.kill();
            killed = true;
            break;
        }
        QThread::usleep(200);
    }
    convert.waitForFinished();
    if (!killed) GTEST_SKIP() << "the conversion ended before it could be killed";
    EXPECT_TRUE(read(target) == before);
}

TEST_F(Converter, WarnsWhenACsvHasMoreRowsThanASheet)
{
    EXPECT_TRUE(csvRowLimitWarning(1048575).isEmpty());
    const QString warning = csvRowLimitWarning(1048576);
    EXPECT_TRUE(warning.contains(QStringLiteral("1048576"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("1,048,575"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral(".xlsx"))) << warning.toStdString();
}

}  // namespace
