#include "frame/TripReport.h"
#include "statistics/StatisticsRow.h"
#include "support/Frames.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Frame {
    const char *code;
    int speed;             // km/h
    int engineSpeed;       // r/min
    int distance;          // x 0.1 km
    int fuel;              // x 0.01 L
    int coolant;           // x 0.1 degrees
    int battery;           // x 0.001 V
    bool adapter = false;  // the frame carries an OBD-II adapter's source mark
};

std::string hex(int value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0').toStdString();
}

std::string frameText(const Frame &f)
{
    std::string t = frames::withBytes(frames::kExample, 2, f.code);
    t = frames::withBytes(t, 4, hex(f.battery, 4));
    t = frames::withBytes(t, 6, hex(f.coolant, 4));
    t = frames::withBytes(t, 8, hex(f.engineSpeed, 4));
    t = frames::withBytes(t, 16, hex(f.speed, 2));
    t = frames::withBytes(t, 17, hex(f.distance, 4));
    t = frames::withBytes(t, 19, hex(f.fuel, 4));
    return f.adapter ? frames::withBytes(t, 25, "4F42") : t;
}

TripReport reportOfLines(const std::vector<Frame> &recording)
{
    TripReportBuilder b;
    for (const Frame &f : recording) b.addLine(frameText(f));
    return b.report(frameSecondsAtBaud(1200));
}

// The statistics list's rows of the same lines give the same facts.
TripReport reportOfRows(const std::vector<Frame> &recording)
{
    TripReportBuilder b;
    std::uint32_t n = 0;
    for (const Frame &f : recording) addToTripReport(b, *parseStatisticsLine(frameText(f), ++n));
    return b.report(frameSecondsAtBaud(1200));
}

struct ReportCase {
    const char *name;
    std::vector<Frame> recording;
    // Expected facts, as texts where the report shows texts.
    long long frames;
    const char *distance, *fuel, *average, *maxSpeed, *averageSpeed, *idling, *coolant, *battery;
    bool reset;
    std::vector<TripFaultAppearance> faults;
    std::array<long long, kEngineSpeedBandCount> bandFrames;
};

QString item(const TripReport &r, const QString &name)
{
    for (const auto &[n, v] : tripReportItems(r))
        if (n == name) return v;
    return QStringLiteral("<missing>");
}

TEST(TripReport, FactsOfSmallRecordings)
{
    const ReportCase cases[] = {
        {"standing still with the engine running",
         {{"0000", 0, 850, 1234, 1000, 880, 12400},
          {"0000", 0, 900, 1234, 1002, 885, 12300},
          {"0000", 0, 800, 1234, 1003, 890, 12350}},
         3,
         "0 公里",
         "0.03 升",
         "无（里程不足）",
         "0 公里/小时",
         "0 公里/小时",
         "100%",
         "89 度",
         "12.3 V",
         false,
         {},
         {0, 3, 0, 0, 0, 0, 0}},
        {"a counter reset in the middle: last minus first, and a note",
         {{"0000", 60, 2500, 1000, 500, 900, 14000},
          {"0000", 80, 3100, 1001, 502, 905, 14100},
          {"0000", 0, 0, 2, 1, 900, 11900},
          {"0000", 40, 1500, 3, 3, 900, 12000}},
         4,
         "-99.7 公里",
         "-4.97 升",
         "无（里程不足）",
         "80 公里/小时",
         "45 公里/小时",
         "0%",
         "90.5 度",
         "11.9 V",
         true,
         {},
         {1, 0, 1, 1, 1, 0, 0}},
        {"a single frame",
         {{"0000", 50, 5200, 500, 100, 700, 13000}},
         1,
         "0 公里",
         "0 升",
         "无（里程不足）",
         "50 公里/小时",
         "50 公里/小时",
         "0%",
         "70 度",
         "13 V",
         false,
         {},
         {0, 0, 0, 0, 0, 0, 1}},
        {"coolant and voltage not given by the source: no extreme of them, or only of those given",
         {{"0000", 50, 2000, 500, 100, 0xFFFF, 0xFFFF},
          {"0000", 50, 2000, 501, 101, 0xFFFF, 0xFFFF}},
         2,
         "0.1 公里",
         "0.01 升",
         "10 升/百公里",
         "50 公里/小时",
         "50 公里/小时",
         "0%",
         "无",
         "无",
         false,
         {},
         {0, 0, 0, 2, 0, 0, 0}},
        {"voltage given in some frames only",
         {{"0000", 50, 2000, 500, 100, 700, 0xFFFF},
          {"0000", 50, 2000, 501, 101, 0xFFFF, 12500},
          {"0000", 50, 2000, 502, 102, 650, 0xFFFF}},
         3,
         "0.2 公里",
         "0.02 升",
         "10 升/百公里",
         "50 公里/小时",
         "50 公里/小时",
         "0%",
         "70 度",
         "12.5 V",
         false,
         {},
         {0, 0, 0, 3, 0, 0, 0}},
        {"a fault appearing, clearing and coming back, another one, a letter code",
         {{"0000", 30, 2000, 100, 100, 800, 12000},
          {"1234", 30, 2000, 101, 101, 800, 12000},
          {"1234", 30, 2000, 102, 102, 800, 12000},
          {"0000", 30, 2000, 103, 103, 800, 12000},
          {"1234", 30, 2000, 104, 104, 800, 12000},
          {"2345", 30, 2000, 105, 105, 800, 12000},
          {"A123", 30, 2000, 106, 106, 800, 12000},
          {"0000", 30, 2000, 107, 107, 800, 12000}},
         8,
         "0.7 公里",
         "0.07 升",
         "10 升/百公里",
         "30 公里/小时",
         "30 公里/小时",
         "0%",
         "80 度",
         "12 V",
         false,
         // 1234 in frames 2, 3 and 5; 2345 in frame 6 only.
         {{"1234", 2, 2, 3, 2}, {"2345", 6, 1, 1, 1}},
         {0, 0, 0, 8, 0, 0, 0}},
        {"an adapter's standard codes, whatever their letter",
         {{"0000", 30, 2000, 100, 100, 800, 12000, true},
          {"0300", 30, 2000, 101, 101, 800, 12000, true},
          {"C100", 30, 2000, 102, 102, 800, 12000, true},
          {"0000", 30, 2000, 103, 103, 800, 12000, true}},
         4,
         "0.3 公里",
         "0.03 升",
         "10 升/百公里",
         "30 公里/小时",
         "30 公里/小时",
         "0%",
         "80 度",
         "12 V",
         false,
         {{"P0300", 2, 1, 1, 1}, {"U0100", 3, 1, 1, 1}},
         {0, 0, 0, 4, 0, 0, 0}},
        {"an adapter on a car without a fuel parameter",
         {{"0000", 30, 2000, 100, 0xFFFF, 800, 12000, true},
          {"0000", 30, 2000, 101, 0xFFFF, 800, 12000, true}},
         2,
         "0.1 公里",
         "无",
         "无",
         "30 公里/小时",
         "30 公里/小时",
         "0%",
         "80 度",
         "12 V",
         false,
         {},
         {0, 0, 0, 2, 0, 0, 0}},
    };
    for (const ReportCase &c : cases) {
        const TripReport r = reportOfLines(c.recording);
        EXPECT_EQ(r, reportOfRows(c.recording)) << c.name;
        EXPECT_EQ(r.frames, c.frames) << c.name;
        EXPECT_DOUBLE_EQ(r.seconds, c.frames * 28 * 10 / 1200.0) << c.name;
        EXPECT_EQ(item(r, "里程"), c.distance) << c.name;
        EXPECT_EQ(item(r, "油量"), c.fuel) << c.name;
        EXPECT_EQ(item(r, "平均油耗"), c.average) << c.name;
        EXPECT_EQ(item(r, "最高车速"), c.maxSpeed) << c.name;
        EXPECT_EQ(item(r, "平均车速"), c.averageSpeed) << c.name;
        EXPECT_EQ(item(r, "停车怠速时间"), c.idling) << c.name;
        EXPECT_EQ(item(r, "最高水温"), c.coolant) << c.name;
        EXPECT_EQ(item(r, "最低电瓶电压"), c.battery) << c.name;
        EXPECT_EQ(r.countersReset, c.reset) << c.name;
        EXPECT_EQ(item(r, "注意") != "<missing>", c.reset) << c.name;
        EXPECT_EQ(r.faults, c.faults) << c.name;
        for (int b = 0; b < kEngineSpeedBandCount; ++b)
            EXPECT_DOUBLE_EQ(r.bandSeconds[b], c.bandFrames[b] * frameSecondsAtBaud(1200))
                << c.name << " band " << b;
    }
}

TEST(TripReport, TextOfARecording)
{
    std::vector<Frame> drive;
    // 300 frames (70 s): 100 standing at 800 r/min, 200 at 60 km/h and
    // 2500 r/min covering 1.2 km with 0.1 L; fault 1234 for ten frames,
    // 2345 and 3456 in a single frame each.
    for (int i = 0; i < 300; ++i) {
        const bool moving = i >= 100;
        const char *code = i >= 150 && i < 160 ? "1234"
                           : i == 200          ? "2345"
                           : i == 250          ? "3456"
                                               : "0000";
        drive.push_back({code, moving ? 60 : 0, moving ? 2500 : 800,
                         500 + (moving ? (i - 100) * 12 / 200 : 0),
                         200 + (moving ? (i - 100) / 20 : 0), 850 + i / 100, 12600 - i});
    }
    const TripReport r = reportOfLines(drive);
    EXPECT_EQ(tripReportText(r).toStdString(),
              "行程报告\n"
              "帧数：300\n"
              "时长：1分10秒\n"
              "里程：1.1 公里\n"
              "油量：0.09 升\n"
              "平均油耗：8.18 升/百公里\n"
              "最高车速：60 公里/小时\n"
              "平均车速：40 公里/小时\n"
              "停车怠速时间：33.33%\n"
              "最高水温：85.2 度\n"
              "最低电瓶电压：12.301 V\n"
              "故障码：1234（第151帧首次出现，共1次，持续2.3秒）\n"
              "单帧故障码：2个，各只出现一帧，多为线路干扰：2345（第201帧）；3456（第251帧）\n"
              "转速 熄火：0秒（0%）\n"
              "转速 1-999 转/分：23.3秒（33.33%）\n"
              "转速 1000-1999 转/分：0秒（0%）\n"
              "转速 2000-2999 转/分：46.7秒（66.67%）\n"
              "转速 3000-3999 转/分：0秒（0%）\n"
              "转速 4000-4999 转/分：0秒（0%）\n"
              "转速 5000以上 转/分：0秒（0%）\n");

    // The converter prints the same report for the same lines.
    QTemporaryDir dir;
    QByteArray file;
    for (const Frame &f : drive) file += frames::dataFileLine(frameText(f));
    const QString path = writeTestFile(dir.filePath("drive.DAT"), file);
    QProcess p;
    p.start(QStringLiteral(CONVERT_PATH), {QStringLiteral("--report"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), tripReportText(r));
}

// Lines that are no whole frame and frames that cannot be true are left out
// of the facts and counted, from the lines as from the list's rows.
TEST(TripReport, LeavesOutWhatCannotBeTrue)
{
    std::vector<std::string> drive;
    for (int i = 0; i < 20; ++i)
        drive.push_back(frameText({"0000", 60, 2500, 5695 + i / 4, 4000 + i / 8, 900, 12600}));
    const auto with = [&](std::size_t at, const std::string &line) {
        std::vector<std::string> lines = drive;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        return lines;
    };
    const std::string last = drive.back();
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        long long skipped, setAside;
    };
    const Case cases[] = {
        {"the whole drive", drive, 0, 0},
        {"a cut last line", with(20, last.substr(0, 28)), 1, 0},
        {"a line cut to its start marker", with(20, "FFFE"), 1, 0},
        {"a frame with a clock of 40:03", with(10, frames::withBytes(last, 23, "2803")), 0, 1},
        {"a distance of 5.4 km among 569.5 km", with(10, frames::withBytes(last, 17, "0036")), 0,
         1},
        {"the head of the next frame inside a cut one",
         with(10, last.substr(0, 22) + last.substr(0, 32) + "FD"), 0, 1},
    };
    TripReportBuilder whole;
    for (const std::string &line : drive) whole.addLine(line);
    const TripReport expected = whole.report(frameSecondsAtBaud(1200));
    EXPECT_EQ(item(expected, "里程"), "0.4 公里");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TripReportBuilder lines, rows;
        std::uint32_t n = 0;
        for (const std::string &line : c.lines) {
            lines.addLine(line);
            addToTripReport(rows, *parseStatisticsLine(line, ++n));
        }
        TripReport r = lines.report(frameSecondsAtBaud(1200));
        EXPECT_EQ(r, rows.report(frameSecondsAtBaud(1200)));
        EXPECT_EQ(r.linesSkipped, c.skipped);
        EXPECT_EQ(r.framesSetAside, c.setAside);
        EXPECT_EQ(item(r, "跳过的行") != "<missing>", c.skipped > 0);
        EXPECT_EQ(item(r, "剔除的帧") != "<missing>", c.setAside > 0);
        if (c.skipped) {
            EXPECT_TRUE(item(r, "跳过的行").startsWith(QStringLiteral("1 行")));
        }
        if (c.setAside) {
            EXPECT_TRUE(item(r, "剔除的帧").startsWith(QStringLiteral("1 帧")));
        }
        r.linesSkipped = r.framesSetAside = 0;
        EXPECT_EQ(r, expected) << "the same facts as the drive without the line";
    }

    // A list load that was stopped says so in the report.
    TripReport partial = expected;
    partial.incompleteNote = QStringLiteral("读取已停止：只读入了 20 行（文件共约 400 行）");
    EXPECT_TRUE(tripReportText(partial).contains(QStringLiteral(
        "未读完：读取已停止：只读入了 20 行（文件共约 400 行），报告只含已读入的行\n")));
}

// A recording cut off in the middle of its last line (as by a full disk or
// a copy stopped short): the converter's report is that of the whole lines,
// and it says it skipped one.
TEST(TripReport, ConverterReportOfACutRecording)
{
    QTemporaryDir dir;
    QByteArray file;
    for (int i = 0; i < 2000; ++i)
        file += frames::dataFileLine(
            frameText({"0000", 60, 2500, 5695 + i / 60, 4000 + i / 40, 900, 12600}));
    const qsizetype cutAt = 1999 * 58 + 28;
    const auto report = [&](const char *name, const QByteArray &bytes) {
        QProcess p;
        p.start(QStringLiteral(CONVERT_PATH),
                {QStringLiteral("--report"), writeTestFile(dir.filePath(name), bytes)});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString cut = report("cut.DAT", file.left(cutAt));
    const QString whole = report("whole.DAT", file.left(1999 * 58));
    EXPECT_TRUE(cut.contains(QStringLiteral("里程：3.3 公里\n"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("跳过的行：1 行不是完整的帧"))) << cut.toStdString();
    QStringList cutLines = cut.split(u'\n');
    cutLines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("跳过的行")); });
    EXPECT_EQ(cutLines.join(u'\n'), whole);
}

TEST(TripReport, ConverterStopsAtAnInvalidLineWithTheReportBeforeIt)
{
    QTemporaryDir dir;
    const std::string line = frameText({"0000", 10, 1000, 100, 100, 800, 12000});
    const QString path =
        writeTestFile(dir.filePath("bad.DAT"),
                      frames::dataFileLine(line) + frames::dataFileLine(line) + "not a frame\r\n");
    QProcess p;
    p.start(QStringLiteral(CONVERT_PATH),
            {QStringLiteral("--report"), QStringLiteral("--baud"), QStringLiteral("9600"), path});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("帧数：2\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("时长：0.1秒\n"))) << out.toStdString();
    EXPECT_TRUE(p.readAllStandardError().contains("line 3"));
}

}  // namespace
