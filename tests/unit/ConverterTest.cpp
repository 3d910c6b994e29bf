#include "statistics/DataFileConverter.h"
#include "support/Frames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using frames::kExample;
using frames::withBytes;

const QByteArray kStatisticsHeader =
    "序号,故障码,电瓶电压,水温,转速,点火提前角,喷油脉宽,瞬时油耗,车速,里程,总耗油量,平均油耗,时钟\r\n";

class Converter : public ::testing::Test {
protected:
    QString write(const char *name, const QByteArray &content)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    QByteArray read(const QString &path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QByteArray line(std::string_view frame) { return QByteArray(frame.data(), 56) + "\r\n"; }

    QTemporaryDir dir;
    QString out() const { return dir.filePath(QStringLiteral("out.csv")); }
};

TEST_F(Converter, StatisticsRowsMatchTheList)
{
    const QString in = write("a.DAT", line(kExample) + line(withBytes(kExample, 10, "FFF6")));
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
    const QString in = write("a.DAT", line(withBytes(withBytes(kExample, 10, "2711"), 14, "FFE7")));
    const ConvertResult r = convertDataFile(in, out(), {ConvertMode::Live, ConvertOutput::Csv, true});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QList<QByteArray> rows = read(out()).split('\n');
    ASSERT_GE(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith("\xEF\xBB\xBF序号,故障码,"));
    EXPECT_EQ(rows[1], "1,0000,12.4,88,3000,-2.39,4,0.25,L/小时,80,123.4,10,8,14：05\r");
}

TEST_F(Converter, InvalidLineStopsWithItsNumberAndKeepsEarlierRows)
{
    const QString in = write("a.DAT", line(kExample) + line(kExample) + "0000\r\n" + line(kExample));
    const ConvertResult r = convertDataFile(in, out());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.rowsConverted, 2);
    EXPECT_TRUE(r.error.contains(QStringLiteral("line 3"))) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(QStringLiteral("2 rows"))) << r.error.toStdString();
    EXPECT_EQ(read(out()).count('\n'), 3);  // header and two rows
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

    const QString in = write("a.DAT", line(kExample));
    const ConvertResult unwritable =
        convertDataFile(in, dir.filePath(QStringLiteral("no/such/folder/out.csv")));
    EXPECT_FALSE(unwritable.ok);
    EXPECT_TRUE(unwritable.error.contains(QStringLiteral("out.csv")));
}

}  // namespace
