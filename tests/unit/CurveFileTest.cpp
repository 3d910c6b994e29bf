#include "components/plot/CurveFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Limits = std::numeric_limits<double>;

void writeBytes(const QString &path, const std::string &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void expectSameBits(const std::vector<CurvePoint> &actual, const std::vector<CurvePoint> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i].x),
                  std::bit_cast<std::uint64_t>(expected[i].x))
            << "point " << i << " x " << expected[i].x;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual[i].y),
                  std::bit_cast<std::uint64_t>(expected[i].y))
            << "point " << i << " y " << expected[i].y;
    }
}

TEST(CurveFile, EveryDoubleComesBackBitForBit)
{
    const double awkward[] = {0.1,
                              1.0 / 3.0,
                              -0.0,
                              0.1 + 0.2,
                              1236405909.123,
                              1236405909.1230001,
                              9007199254740993.0,  // 2^53 + 1 rounds to an even neighbour
                              Limits::denorm_min(),
                              Limits::min(),
                              Limits::max(),
                              Limits::lowest(),
                              Limits::epsilon(),
                              1e-300,
                              -123456.789e-20,
                              Limits::infinity(),
                              -Limits::infinity(),
                              Limits::quiet_NaN()};
    std::vector<CurvePoint> points;
    for (double a : awkward) points.push_back({1700000000.0 + a, a});
    for (double a : awkward) points.push_back({a, -a});

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("车速.dat"));
    ASSERT_TRUE(writeCurveFile(path, points));
    const CurveFileContent back = readCurveFile(path);
    ASSERT_EQ(back.status, CurveFileStatus::Ok);
    expectSameBits(back.points, points);
}

TEST(CurveFile, WritesShortestTextOneTabSeparatedPointALine)
{
    std::string text;
    appendCurveLine(text, 1236405909.123, 12.4);
    appendCurveLine(text, 1236405909.356, 0);
    appendCurveLine(text, 5e-324, -1e300);
    EXPECT_EQ(text, "1236405909.123\t12.4\n1236405909.356\t0\n5e-324\t-1e+300\n");

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.dat"));
    const std::vector<CurvePoint> points{{1236405909.123, 12.4}, {1236405909.356, 0}};
    ASSERT_TRUE(writeCurveFile(path, points));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "1236405909.123\t12.4\n1236405909.356\t0\n");

    // Writing again replaces the whole file.
    ASSERT_TRUE(writeCurveFile(path, std::vector<CurvePoint>{{1, 2}}));
    EXPECT_EQ(readCurveFile(path).points.size(), 1u);
}

TEST(CurveFile, AcceptsWindowsLineEndsBlankLinesAndEmptyFiles)
{
    const CurveFileContent crlf = parseCurveText("1.5\t2\r\n\r\n3\t-4.25\r\n  \r\n5\t6");
    ASSERT_EQ(crlf.status, CurveFileStatus::Ok);
    expectSameBits(crlf.points, {{1.5, 2}, {3, -4.25}, {5, 6}});

    EXPECT_EQ(parseCurveText("").status, CurveFileStatus::Ok);
    EXPECT_TRUE(parseCurveText("\n\r\n").points.empty());
}

TEST(CurveFile, LineThatIsNotAPointRejectsTheWholeText)
{
    struct Case {
        const char *text;
        int badLine;
    };
    const Case cases[] = {
        {"garbage", 1},     {"1\t2\nabc\t3\n", 2}, {"1\t2\n3 4\n", 2},
        {"1\t2\n3\t\n", 2}, {"1\t2\n\t4\n", 2},    {"1\t2\t3\n", 1},
        {"1,5\t2\n", 1},    {"1\t2x\n", 1},        {"1\t2\n3\t4\n\n\xFF\xFE", 4},
    };
    for (const Case &c : cases) {
        const CurveFileContent content = parseCurveText(c.text);
        EXPECT_EQ(content.status, CurveFileStatus::Malformed) << c.text;
        EXPECT_EQ(content.badLine, c.badLine) << c.text;
        EXPECT_TRUE(content.points.empty()) << c.text;
    }
}

// Hostile curve texts: nothing crashes or hangs, whatever the bytes. Every
// double is a point (infinities and NaN too, so a saved curve loads back bit
// for bit); a number beyond a double's range is not.
TEST(CurveFile, HostileTexts)
{
    struct Case {
        const char *name;
        std::string text;
        CurveFileStatus status;
        size_t points;
    };
    const Case cases[] = {
        {"infinite x", "inf\t1\n", CurveFileStatus::Ok, 1},
        {"infinite y", "1\t-inf\n", CurveFileStatus::Ok, 1},
        {"not a number", "1\tnan\n", CurveFileStatus::Ok, 1},
        {"too large", "1e400\t1\n", CurveFileStatus::Malformed, 0},
        {"negative zero", "-0\t-0\n", CurveFileStatus::Ok, 1},
        {"hexadecimal", "0x1A\t2\n", CurveFileStatus::Malformed, 0},
        {"NUL inside", std::string("1\t2\0\n", 5), CurveFileStatus::Malformed, 0},
        {"CR only is not a line end", "1\t2\r3\t4\r", CurveFileStatus::Malformed, 0},
        {"very long line", std::string(1 << 20, '1') + "\t2\n", CurveFileStatus::Malformed, 0},
        {"quotes and SQL", "'1';--\t2\n", CurveFileStatus::Malformed, 0},
        {"random bytes", std::string("\x80\xff\t\x01\n", 5), CurveFileStatus::Malformed, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CurveFileContent content = parseCurveText(c.text);
        EXPECT_EQ(content.status, c.status);
        EXPECT_EQ(content.points.size(), c.points);
    }
}

TEST(CurveFile, MissingUnreadableAndGarbageFilesLoadNothing)
{
    QTemporaryDir dir;
    const CurveFileContent missing = readCurveFile(dir.filePath(QStringLiteral("none.dat")));
    EXPECT_EQ(missing.status, CurveFileStatus::Missing);
    EXPECT_TRUE(missing.points.empty());

    EXPECT_EQ(readCurveFile(dir.path()).status, CurveFileStatus::Unreadable);  // a folder

    const QString garbage = dir.filePath(QStringLiteral("notes.dat"));
    writeBytes(garbage, "这不是曲线文件\r\n1\t2\r\n");
    const CurveFileContent bad = readCurveFile(garbage);
    EXPECT_EQ(bad.status, CurveFileStatus::Malformed);
    EXPECT_TRUE(bad.points.empty());

    // A file that cannot be written is told.
    EXPECT_FALSE(writeCurveFile(dir.filePath(QStringLiteral("no/such/folder/a.dat")),
                                std::vector<CurvePoint>{{1, 2}}));
    EXPECT_FALSE(writeCurveFile(dir.path(), std::vector<CurvePoint>{{1, 2}}));
}

}  // namespace
