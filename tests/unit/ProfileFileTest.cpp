#include "common/ProfileFile.h"
#include "support/WriteFaults.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

QByteArray utf8(const char *s)
{
    return QByteArray(s);
}

QByteArray gbk(const QString &s)
{
    QStringEncoder encoder("GB18030");
    return encoder(s);
}

class ProfileFileTest : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("setup.ini")); }

    void writeBytes(const QByteArray &bytes) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

struct ReadCase {
    const char *name;
    std::optional<QByteArray> file;  // no value: no file
    const char *section;
    const char *key;
    const char *expected;
};

TEST_F(ProfileFileTest, ReadsOneValue)
{
    const QByteArray sample = utf8(
        "; 注释=不是键\n"
        "端口号=0\n"  // before any section: belongs to none
        "[other]\n"
        "端口号=1\n"
        "[setup]\n"
        "  端口号 =  COM3  \n"
        "; 标准界面=真\n"
        "Port=a=b\n"
        "端口号=second\n"
        "\n"
        "[setup]\n"
        "故障代码声音提醒=假\n");
    const ReadCase cases[] = {
        {"no file", std::nullopt, "setup", "端口号", ""},
        {"no section", utf8("[other]\n端口号=1\n"), "setup", "端口号", ""},
        {"no key", sample, "setup", "开机自启动端口接收", ""},
        {"blanks trimmed, first of two", sample, "setup", "端口号", "COM3"},
        {"comment passed over", sample, "setup", "标准界面", ""},
        {"first '=' splits", sample, "setup", "port", "a=b"},
        {"ASCII case ignored", sample, "SETUP", "PORT", "a=b"},
        {"other section", sample, "other", "端口号", "1"},
        {"only the first of two sections", sample, "setup", "故障代码声音提醒", ""},
        {"CR LF", utf8("[setup]\r\n端口号=5\r\n标准界面=真\r\n"), "setup", "端口号", "5"},
        {"no line end at the end", utf8("[setup]\n标准界面=真"), "setup", "标准界面", "真"},
        {"byte order mark", utf8("\xEF\xBB\xBF[setup]\n端口号=6\n"), "setup", "端口号", "6"},
        {"empty value", utf8("[setup]\n端口号=\n"), "setup", "端口号", ""},
    };
    for (const ReadCase &c : cases) {
        QFile::remove(path());
        if (c.file) writeBytes(*c.file);
        EXPECT_EQ(readProfileString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

struct WriteCase {
    const char *name;
    std::optional<QByteArray> before;  // no value: no file
    const char *section;
    const char *key;
    const char *value;
    QByteArray after;
};

TEST_F(ProfileFileTest, WritesOneKeyAndKeepsEveryOtherByte)
{
    const QByteArray mixed = utf8(
        "; 设置\n"
        "[other]\n"
        "端口号=1\n"
        "\n"
        "[setup]\n"
        "端口号 = 3  \n"
        "; 注释\n"
        "故障代码声音提醒=真\n"
        "\n"
        "[last]\n"
        "x=y\n");
    const WriteCase cases[] = {
        {"new file", std::nullopt, "setup", "端口号", "COM4", utf8("[setup]\n端口号=COM4\n")},
        {"value replaced on its line", mixed, "setup", "端口号", "12",
         utf8("; 设置\n[other]\n端口号=1\n\n[setup]\n端口号 = 12\n; 注释\n"
              "故障代码声音提醒=真\n\n[last]\nx=y\n")},
        {"key added after the last key line", mixed, "setup", "标准界面", "假",
         utf8("; 设置\n[other]\n端口号=1\n\n[setup]\n端口号 = 3  \n; 注释\n"
              "故障代码声音提醒=真\n标准界面=假\n\n[last]\nx=y\n")},
        {"section added at the end", mixed, "new", "k", "v", mixed + "[new]\nk=v\n"},
        {"line break added before a new section", utf8("[a]\nk=v"), "setup", "端口号", "1",
         utf8("[a]\nk=v\n[setup]\n端口号=1\n")},
        {"line break added before a new key", utf8("[setup]\nk=v"), "setup", "端口号", "1",
         utf8("[setup]\nk=v\n端口号=1\n")},
        {"key added under a bare header", utf8("[setup]\n[b]\nk=v\n"), "setup", "端口号", "1",
         utf8("[setup]\n端口号=1\n[b]\nk=v\n")},
        {"ASCII case ignored, spelling kept", utf8("[Setup]\nPort=1\n"), "SETUP", "port", "2",
         utf8("[Setup]\nPort=2\n")},
        {"CR LF file gets CR LF lines", utf8("[a]\r\nk=v\r\n[setup]\r\n端口号=1\r\n"), "setup",
         "标准界面", "真", utf8("[a]\r\nk=v\r\n[setup]\r\n端口号=1\r\n标准界面=真\r\n")},
        {"CR LF file, value replaced", utf8("[setup]\r\n端口号=1\r\nx=2\r\n"), "setup", "端口号",
         "7", utf8("[setup]\r\n端口号=7\r\nx=2\r\n")},
        {"byte order mark kept", utf8("\xEF\xBB\xBF[setup]\n端口号=1\n"), "setup", "端口号", "2",
         utf8("\xEF\xBB\xBF[setup]\n端口号=2\n")},
        {"empty value", utf8("[setup]\n端口号=1\n"), "setup", "端口号", "",
         utf8("[setup]\n端口号=\n")},
    };
    for (const WriteCase &c : cases) {
        QFile::remove(path());
        if (c.before) writeBytes(*c.before);
        const QString value = QString::fromUtf8(c.value);
        EXPECT_TRUE(writeProfileString(path(), QString::fromUtf8(c.section),
                                       QString::fromUtf8(c.key), value))
            << c.name;
        EXPECT_EQ(readBytes(), c.after) << c.name;
        EXPECT_EQ(readProfileString(path(), QString::fromUtf8(c.section), QString::fromUtf8(c.key)),
                  value)
            << c.name;
    }
}

TEST_F(ProfileFileTest, GbkFileIsReadAndStaysGbk)
{
    // 砞 is B3 5D in GBK: its second byte is ']', so a section name must not
    // be cut at the raw byte.
    const QByteArray before = "[" + gbk(QStringLiteral("砞")) + "]\r\n" +
                              gbk(QStringLiteral("端口号=旧")) + "\r\n" + "[setup]\r\n" +
                              gbk(QStringLiteral("故障代码声音提醒=假")) + "\r\n" +
                              gbk(QStringLiteral("端口号=2")) + "\r\n";
    writeBytes(before);

    EXPECT_EQ(
        readProfileString(path(), QStringLiteral("setup"), QStringLiteral("故障代码声音提醒")),
        QStringLiteral("假"));
    EXPECT_EQ(readProfileString(path(), QStringLiteral("砞"), QStringLiteral("端口号")),
              QStringLiteral("旧"));

    ASSERT_TRUE(writeProfileString(path(), QStringLiteral("setup"),
                                   QStringLiteral("故障代码声音提醒"), QStringLiteral("真")));
    ASSERT_TRUE(writeProfileString(path(), QStringLiteral("setup"), QStringLiteral("标准界面"),
                                   QStringLiteral("假")));

    QByteArray expected = before;
    expected.replace(gbk(QStringLiteral("故障代码声音提醒=假")),
                     gbk(QStringLiteral("故障代码声音提醒=")) + "\xD5\xE6");  // 真
    expected += gbk(QStringLiteral("标准界面=")) + "\xBC\xD9\r\n";            // 假
    EXPECT_EQ(readBytes(), expected);
    EXPECT_EQ(readProfileString(path(), QStringLiteral("setup"), QStringLiteral("标准界面")),
              QStringLiteral("假"));
}

// A GBK line cut off after the first byte of a character (98 without its
// second byte) keeps the cut character: "[setup" and 98 is not the section
// "setup", whether or not a line end follows, for the reader and the writer.
TEST_F(ProfileFileTest, ACharacterCutOffAtALineEndIsKept)
{
    writeBytes("[setup\x98\r\n[setup]\r\n" + gbk(QStringLiteral("端口号=2")) + "\r\n");
    EXPECT_EQ(readProfileString(path(), QStringLiteral("setup"), QStringLiteral("端口号")), "2");

    writeBytes("[setup\x98\r");
    ASSERT_TRUE(writeProfileString(path(), QStringLiteral("setup"), QStringLiteral("端口号"),
                                   QStringLiteral("3")));
    EXPECT_EQ(readProfileString(path(), QStringLiteral("setup"), QStringLiteral("端口号")), "3");
}

// UTF-16 files with their byte order mark are read, and written back in
// UTF-16 with the same mark: never a second encoding inside one file.
TEST_F(ProfileFileTest, Utf16FileIsReadAndStaysUtf16)
{
    const QString text = QStringLiteral("[setup]\r\n端口号=3\r\n故障代码声音提醒=假\r\n");
    const QString written =
        QStringLiteral("[setup]\r\n端口号=3\r\n故障代码声音提醒=真\r\n标准界面=假\r\n");
    for (auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(encoding == QStringConverter::Utf16LE ? "LE" : "BE");
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        writeBytes(encoder(text));
        EXPECT_EQ(readProfileString(path(), "setup", QStringLiteral("端口号")), "3");
        ASSERT_TRUE(writeProfileString(path(), "setup", QStringLiteral("故障代码声音提醒"),
                                       QStringLiteral("真")));
        ASSERT_TRUE(
            writeProfileString(path(), "setup", QStringLiteral("标准界面"), QStringLiteral("假")));
        QStringEncoder expected(encoding, QStringConverter::Flag::WriteBom);
        EXPECT_EQ(readBytes(), QByteArray(expected(written)));
    }
}

// One damaged line leaves a UTF-8 file UTF-8: its keys are found, and what
// is written is UTF-8, while the damaged line stays as it was.
TEST_F(ProfileFileTest, Utf8FileWithOneInvalidLineStaysUtf8)
{
    const QByteArray before = utf8("[setup]\n端口号=3\n备注=\xB3\x5D\xFF\n故障代码声音提醒=假\n");
    writeBytes(before);
    EXPECT_EQ(readProfileString(path(), "setup", QStringLiteral("故障代码声音提醒")),
              QStringLiteral("假"));
    ASSERT_TRUE(
        writeProfileString(path(), "setup", QStringLiteral("标准界面"), QStringLiteral("真")));
    EXPECT_EQ(readBytes(), before + utf8("标准界面=真\n"));
}

// A disk that fills up at the first, a middle or the last byte of the new
// file, or a rename that fails at the end: the write fails and the old file
// stays as it was.
TEST_F(ProfileFileTest, AFailedWriteKeepsTheOldFile)
{
    const QByteArray before = utf8("[setup]\n端口号=3\n故障代码声音提醒=假\n标准界面=真\n");
    const qsizetype newSize = before.size() + 2;  // 端口号=COM3
    for (const WriteFault &fault : writeFaults(newSize)) {
        SCOPED_TRACE(fault.what);
        writeBytes(before);
        bool written = true;
        {
            InjectedWriteFault injected(fault);
            written = writeProfileString(path(), "setup", QStringLiteral("端口号"), "COM3");
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(readBytes(), before);
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"setup.ini"})
            << "nothing left beside it";
    }
    // With room it is written.
    EXPECT_TRUE(writeProfileString(path(), "setup", QStringLiteral("端口号"), "COM3"));
    EXPECT_EQ(readProfileString(path(), "setup", QStringLiteral("端口号")), "COM3");
}

TEST_F(ProfileFileTest, RefusesWhatWouldBreakTheFile)
{
    writeBytes("[setup]\nk=v\n");
    const QString s = QStringLiteral("setup");
    EXPECT_FALSE(writeProfileString(path(), s, QString(), QStringLiteral("1")));
    EXPECT_FALSE(writeProfileString(path(), QString(), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(writeProfileString(path(), s, QStringLiteral("k"), QStringLiteral("1\n[x]")));
    EXPECT_FALSE(writeProfileString(path(), s, QStringLiteral("a=b"), QStringLiteral("1")));
    EXPECT_EQ(readBytes(), QByteArray("[setup]\nk=v\n"));

    const QString nowhere = m_dir.filePath(QStringLiteral("missing/setup.ini"));
    EXPECT_FALSE(writeProfileString(nowhere, s, QStringLiteral("k"), QStringLiteral("1")));
}

}  // namespace
