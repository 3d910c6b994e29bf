// The shipped fault-code tables as data: every file of both tables, read
// from the source tree, is checked row by row against the rules a table must
// keep for the lookup and the program's GB2312-era texts.

#include "faults/ObdDatabase.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <iconv.h>

#include <functional>

namespace {

const QString kSources = QStringLiteral(ORDAVIA_DATA_DIR "/db");

/// True when every character of @p text has a GB2312 encoding (simplified
/// characters only: a traditional form such as 傳 or 壓 has none).
bool encodesInGb2312(const QString &text)
{
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    if (cd == iconv_t(-1)) return false;
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() * 2 + 8, '\0');
    char *inPtr = in.data();
    char *outPtr = out.data();
    size_t inLeft = size_t(in.size());
    size_t outLeft = size_t(out.size());
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(cd);
    return ok;
}

/// An ASCII bracket or comma beside a Chinese character or full-width sign;
/// Chinese texts use （）and ，there. Empty when there is none.
QString asciiSignBesideChinese(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        u"[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}] ?[(),\\[\\]]"
        u"|[(),\\[\\]] ?[\\x{3000}-\\x{303F}\\x{3400}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    return pattern.match(text).captured();
}

struct TableRule {
    QString table;
    QRegularExpression form;
    std::function<QString(const QString &code)> extra;  // a further fault, or empty
};

TEST(FaultCodeTablesTest, EveryRowOfEveryShippedFileKeepsItsTablesRules)
{
    const TableRule rules[] = {
        // Blink codes are four digits 1 to 4 (0000 ends the output); the
        // tester's codes are five digits up to 65535. A five-digit code that
        // stands for a generic P0 code is shown from the generic table.
        {QStringLiteral("BOSCH和捷达故障码表"),
         QRegularExpression(QStringLiteral("^([0-4]{4}|\\d{5})$")),
         [](const QString &code) {
             if (code.size() == 5 && code.toInt() > 65535) return QStringLiteral("above 65535");
             if (code.size() == 5 && code.toInt() >= 16384 && code.toInt() <= 17383)
                 return QStringLiteral("stands for a generic code");
             return QString();
         }},
        // P, B, C or U, the group digit 0-3, then three hex digits as the
        // definitions write them (P0A0F).
        {QStringLiteral("OBD－II标准故障码表"),
         QRegularExpression(QStringLiteral("^[PBCU][0-3][0-9A-F]{3}$")),
         [](const QString &) { return QString(); }},
    };
    ASSERT_EQ(faultCodeTableNames().size(), std::size(rules));

    for (const TableRule &rule : rules) {
        ASSERT_TRUE(faultCodeTableNames().contains(rule.table));
        QHash<QString, QString> firstPlace;
        int rows = 0;
        for (const QString &path : faultCodeFiles(kSources, rule.table)) {
            const QString name = QFileInfo(path).fileName();
            QString error;
            const auto codes = readFaultCodeFile(path, &error);
            ASSERT_TRUE(codes) << error.toStdString();
            for (const FaultCode &c : *codes) {
                const std::string where =
                    QStringLiteral("%1:%2 %3").arg(name).arg(c.line).arg(c.code).toStdString();
                ++rows;
                EXPECT_TRUE(rule.form.match(c.code).hasMatch()) << where << ": malformed code";
                const QString extra = rule.extra(c.code);
                EXPECT_TRUE(extra.isEmpty()) << where << ": " << extra.toStdString();
                EXPECT_FALSE(firstPlace.contains(c.code))
                    << where << ": repeated, first at " << firstPlace[c.code].toStdString();
                firstPlace.insert(c.code, QStringLiteral("%1:%2").arg(name).arg(c.line));
                EXPECT_FALSE(c.meaning.trimmed().isEmpty()) << where << ": no meaning";
                EXPECT_TRUE(encodesInGb2312(c.meaning))
                    << where << ": not GB2312 (traditional form?): " << c.meaning.toStdString();
                const QString sign = asciiSignBesideChinese(c.meaning);
                EXPECT_TRUE(sign.isEmpty())
                    << where << ": ASCII sign beside Chinese: '" << sign.toStdString() << "'";
            }
        }
        EXPECT_GT(rows, 0) << rule.table.toStdString();
    }
}

TEST(FaultCodeTablesTest, TheChecksThemselvesCatchWhatTheyAreFor)
{
    EXPECT_TRUE(encodesInGb2312(QStringLiteral("氧传感器电路电压过低（第1排，传感器1）λ－Ⅱ")));
    EXPECT_FALSE(encodesInGb2312(QStringLiteral("氧傳感器")));
    EXPECT_FALSE(encodesInGb2312(QStringLiteral("進氣壓力")));

    struct Case {
        const char16_t *text;
        const char16_t *found;
    };
    const Case cases[] = {
        {u"传感器(A)", u"器("},   {u"传感器 (A)", u"器 ("}, {u"电路,第1排", u"路,"},
        {u"(第1排)", u"(第"},     {u"传感器1，第1排", u""}, {u"节气门（A）", u""},
        {u"ECM/PCM (A, B)", u""}, {u"P0100", u""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(asciiSignBesideChinese(QString::fromUtf16(c.text)), QString::fromUtf16(c.found))
            << QString::fromUtf16(c.text).toStdString();
    }
}

}  // namespace
