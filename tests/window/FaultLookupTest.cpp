#include "faults/FaultLookup.h"

#include "common/ProfileFile.h"
#include "common/ProgramFiles.h"
#include "common/UserOptions.h"
#include "components/Database.h"
#include "components/SoundPlayer.h"
#include "faults/ObdDatabase.h"
#include "support/DamagedDatabase.h"
#include "support/ScriptedDialogService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <utility>

namespace {

const QString kKey = QStringLiteral("kp58146620");

// A program folder with an OBD.db made from small fault-code tables: codes
// holding "30" at the start, in the middle and at the end, a repeated pair
// (put in after the build), and a code with an apostrophe.
class FaultLookupTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ProgramFiles files;
    UserOptions options;
    ScriptedDialogService dialogs;
    SoundPlayer sound;
    QLineEdit queryBox;
    QComboBox tableChoice;
    QTableView grid;
    int endCalls = 0;
    std::unique_ptr<FaultLookup> lookup;

    void SetUp() override
    {
        QTemporaryDir sources;
        ASSERT_TRUE(QFile::copy(ORDAVIA_DATA_DIR "/db/schema.sql", sources.filePath("schema.sql")));
        const QStringList tables = faultCodeTableNames();
        write(sources.filePath(faultCodeFileName(tables[0])),
              "3011\t起首\n1302\t中间\n1230\t末尾\n4444\t无故障\nA'B\t撇号\n");
        write(sources.filePath(faultCodeFileName(tables[1])), "P0300\t失火\nP0100\t空气流量\n");
        QString error;
        ASSERT_TRUE(buildObdDatabase(sources.path(), folder.filePath("OBD.db"), kKey, &error))
            << error.toStdString();
        ASSERT_TRUE(
            writeProfileString(folder.filePath("database.ini"), "database", "password", kKey));
        // The build refuses a repeated code; a database made otherwise may hold one.
        Database db;
        ASSERT_TRUE(db.openMdb(folder.filePath("OBD.db"), kKey));
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?)").arg(tables[0]),
                               {QStringLiteral("1302"), QStringLiteral("中间")}));
        db.close();

        files.programFolder = folder.path();
        tableChoice.addItems(tables);
        lookup = std::make_unique<FaultLookup>(files, options, dialogs, sound,
                                               FaultLookupControls{&queryBox, &tableChoice, &grid},
                                               [this] { ++endCalls; });
    }

    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QStringList listedCodes() const
    {
        QStringList codes;
        const QAbstractItemModel *model = grid.model();
        for (int row = 0; row < model->rowCount(); ++row)
            codes.append(model->index(row, 0).data().toString());
        codes.sort();
        return codes;
    }

    QStringList lookUp(const QString &text)
    {
        queryBox.setText(text);
        lookup->lookUpFaultCode();
        return listedCodes();
    }
};

TEST_F(FaultLookupTest, ListsDistinctPairsContainingTheQueryText)
{
    EXPECT_EQ(grid.model()->columnCount(), 2);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "故障代码");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "故障含义");

    EXPECT_EQ(lookUp(""), QStringList({"1230", "1302", "3011", "4444", "A'B"}));
    EXPECT_EQ(lookUp("30"), QStringList({"1230", "1302", "3011"}));
    EXPECT_EQ(lookUp("'"), QStringList({"A'B"}));
    EXPECT_EQ(lookUp("' OR '1'='1"), QStringList());
    EXPECT_EQ(lookUp("9"), QStringList());

    // The rows stay, with their meanings, after the database is closed.
    lookUp("3011");
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("起首"));

    tableChoice.setCurrentIndex(1);
    EXPECT_EQ(lookUp("30"), QStringList({"P0300"}));
    // Only the two queries without a match say so, naming table and text.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(
        dialogs.messages[1],
        (MessageBoxRequest{
            QStringLiteral("在“%1”中没有找到与“9”相符的故障码。").arg(faultCodeTableNames()[0]),
            QStringLiteral("友情提示"), MessageButtons::Ok, MessageIcon::Information}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is restored";
}

TEST_F(FaultLookupTest, FiveDigitCodeOfAGenericOrMakerCodeNamesThatCode)
{
    // 17000 stands for P0616, which the table lists under its own meaning;
    // 17536 is the maker's P1128 with its meaning in the table.
    Database db;
    ASSERT_TRUE(db.openMdb(folder.filePath("OBD.db"), kKey));
    for (const auto &[code, meaning] :
         {std::pair{"17000", "本表自有含义"}, std::pair{"17536", "燃油修正过稀"}}) {
        ASSERT_TRUE(db.execute(
            QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?)").arg(faultCodeTableNames()[0]),
            {QString::fromUtf8(code), QString::fromUtf8(meaning)}));
    }
    db.close();

    const auto rows = [&](const QString &text) {
        queryBox.setText(text);
        lookup->lookUpFaultCode();
        QStringList lines;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            lines.append(grid.model()->index(row, 0).data().toString() + u'|' +
                         grid.model()->index(row, 1).data().toString());
        return lines;
    };
    struct Case {
        const char *query;
        QStringList rows;
    };
    const Case cases[] = {
        {"16684", {QStringLiteral("16684|即通用故障码P0300：失火")}},
        {"16484", {QStringLiteral("16484|即通用故障码P0100：空气流量")}},
        {"16555", {QStringLiteral("16555|即通用故障码P0171，OBD－II标准故障码表中没有它的含义")}},
        {"17000", {QStringLiteral("17000|本表自有含义")}},
        // The maker's code is named beside the table's own row, or alone.
        {"17536",
         {QStringLiteral("17536|燃油修正过稀"),
          QStringLiteral("17536|即厂家故障码P1128：燃油修正过稀")}},
        {"17978", {QStringLiteral("17978|即厂家故障码P1570，BOSCH和捷达故障码表中没有它的含义")}},
        {"18408", {}},
        {"16383", {}},
    };
    for (const Case &c : cases) EXPECT_EQ(rows(c.query), c.rows) << c.query;

    // Only the five-digit table adds the row.
    tableChoice.setCurrentIndex(1);
    EXPECT_EQ(rows("16684"), QStringList());
    EXPECT_EQ(rows("17536"), QStringList());
    // The four queries without a row say that nothing was found.
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(dialogs.messages[3].text.contains(QStringLiteral("“17536”")));
}

TEST_F(FaultLookupTest, EnterInTheQueryBoxRunsTheLookup)
{
    queryBox.setText("44");
    QTest::keyClick(&queryBox, Qt::Key_Return);
    EXPECT_EQ(listedCodes(), QStringList({"4444"}));
    queryBox.setText("");
    QTest::keyClick(&queryBox, Qt::Key_Enter);
    EXPECT_EQ(listedCodes().size(), 5);
}

TEST_F(FaultLookupTest, UnreadableDatabaseAsksAndCancelEndsTheProgram)
{
    const MessageBoxRequest expected{QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                     QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                     MessageIcon::Exclamation};
    lookUp("30");  // rows from before the trouble

    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"wrong key",
         [&] {
             writeProfileString(folder.filePath("database.ini"), "database", "password", "other");
         }},
        {"no key", [&] { QFile::remove(folder.filePath("database.ini")); }},
        {"damaged file", [&] { write(folder.filePath("OBD.db"), QByteArray(8192, 'x')); }},
        {"missing file", [&] { QFile::remove(folder.filePath("OBD.db")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();

        dialogs.messages.clear();
        dialogs.messageAnswers = {MessageAnswer::Ok};
        EXPECT_EQ(lookUp(""), QStringList({"1230", "1302", "3011"})) << "OK shows nothing new";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], expected);
        EXPECT_EQ(endCalls, 0);

        dialogs.messageAnswers = {MessageAnswer::Cancel};
        lookup->lookUpFaultCode();
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(endCalls, 1);
        endCalls = 0;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A database that another program holds locked is not damaged: the lookup
// says who holds it, offers no end of the program, and the grid keeps what
// it shows; once the lock is gone the lookup answers again.
TEST_F(FaultLookupTest, ADatabaseLockedByAnotherProgramIsSaidSo)
{
    lookUp("30");  // rows from before the trouble
    {
        HeldDatabaseLock lock(folder.filePath("OBD.db"), kKey);
        dialogs.messageAnswers = {MessageAnswer::Cancel};
        EXPECT_EQ(lookUp(""), QStringList({"1230", "1302", "3011"}));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0],
                  (MessageBoxRequest{QStringLiteral("OBD数据库正被另一个程序占用，现在无法读取！"
                                                    "\r\n\r\n请关闭占用它的程序后再试。"),
                                     QStringLiteral("提示信息！"), MessageButtons::Ok,
                                     MessageIcon::Exclamation}));
        EXPECT_EQ(endCalls, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    dialogs.messages.clear();
    EXPECT_EQ(lookUp("P0"), QStringList());
    tableChoice.setCurrentIndex(1);
    EXPECT_EQ(lookUp("P0"), QStringList({"P0100", "P0300"}));
}

TEST_F(FaultLookupTest, ADamagedTableIsReportedNotShownAsNoMatch)
{
    lookUp("30");  // rows from before the trouble
    damageTablePage(folder.filePath("OBD.db"), kKey, faultCodeTableNames()[0]);
    const MessageBoxRequest damaged{QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                    QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                    MessageIcon::Exclamation};
    dialogs.messageAnswers = {MessageAnswer::Ok};
    EXPECT_EQ(lookUp(""), QStringList({"1230", "1302", "3011"})) << "the grid keeps its rows";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], damaged);
    EXPECT_EQ(endCalls, 0);

    dialogs.messageAnswers = {MessageAnswer::Cancel};
    lookup->lookUpFaultCode();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The other table is intact and still answers.
    tableChoice.setCurrentIndex(1);
    dialogs.messages.clear();
    EXPECT_EQ(lookUp("P0"), QStringList({"P0100", "P0300"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A five-digit code of a generic code whose meaning cannot be read from the
// damaged generic table: damage, not "no meaning".
TEST_F(FaultLookupTest, ADamagedGenericTableIsReportedForAFiveDigitCode)
{
    lookUp("30");  // rows from before the trouble
    damageTablePage(folder.filePath("OBD.db"), kKey, faultCodeTableNames().back());
    dialogs.messageAnswers = {MessageAnswer::Ok};
    EXPECT_EQ(lookUp("16684"), QStringList({"1230", "1302", "3011"})) << "the grid keeps its rows";
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                 QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                 MessageIcon::Exclamation}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The five-digit table itself still answers.
    dialogs.messages.clear();
    EXPECT_EQ(lookUp("44"), QStringList({"4444"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Hostile query texts are looked for as they stand: quotes, SQL and the
// pattern characters of LIKE find only codes that contain them.
TEST_F(FaultLookupTest, HostileQueryTexts)
{
    struct Case {
        QString query;
        QStringList codes;
    };
    const Case cases[] = {
        {QStringLiteral("'"), {"A'B"}},
        {QStringLiteral("A'B"), {"A'B"}},
        {QStringLiteral("30' OR '1'='1"), {}},
        {QStringLiteral("\"; DROP TABLE x; --"), {}},
        {QStringLiteral("%"), {}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("1_3"), {}},
        {QStringLiteral("\\"), {}},
        {QString(100000, u'3'), {}},
        {QStringLiteral("３０"), {}},
        // The database reads a pattern only up to a NUL: without care, "30"
        // and a NUL would list every code.
        {QString(QChar(u'\0')), {}},
        {QStringLiteral("30") + QChar(u'\0') + QStringLiteral("xyz"), {}},
        {QStringLiteral("\t30\n"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.left(20).toStdString());
        dialogs.messages.clear();
        EXPECT_EQ(lookUp(c.query), c.codes);
        // At most the note that nothing was found; never a failed query.
        for (const MessageBoxRequest &m : dialogs.messages)
            EXPECT_EQ(m.icon, MessageIcon::Information) << m.text.toStdString();
    }
}

TEST_F(FaultLookupTest, ArrivingCodesAreOfferedAndSounded)
{
    struct Case {
        QString code;
        bool soundOn;
        bool copied;
        bool sounded;
    };
    // The last row: an adapter's standard codes, offered in the generic table.
    const Case cases[] = {
        {"0000", true, false, false}, {"", true, false, false},      {"A123", true, false, false},
        {" 123", true, false, false}, {"0123", true, false, true},   {"12A4", true, false, true},
        {"12.5", true, false, true},  {"1234", true, true, true},    {"0", true, true, true},
        {"1234", false, true, false}, {"0123", false, false, false}, {"P0300", true, true, true},
        {"U0100", true, true, true},  {"P030", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + (c.soundOn ? " sound on" : " sound off"));
        options.setFaultSoundEnabled(c.soundOn);
        queryBox.setText("before");
        tableChoice.setCurrentIndex(0);
        const int requests = sound.requestCount();
        lookup->faultCodeArrived(c.code);
        EXPECT_EQ(queryBox.text(), c.copied ? c.code : QStringLiteral("before"));
        const bool standard = c.copied && c.code.size() == 5;
        EXPECT_EQ(tableChoice.currentIndex(), standard ? 1 : 0);
        EXPECT_EQ(sound.requestCount() - requests, c.sounded ? 1 : 0);
        if (c.sounded) {
            EXPECT_EQ(sound.lastRequestedPath(), folder.filePath("media.wav"));
        }
    }
    EXPECT_EQ(listedCodes(), QStringList()) << "arrival does not run the lookup";
}

}  // namespace

namespace {

QStringList gridRows(const QStandardItemModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.item(r, 0)->text() + u'|' + model.item(r, 1)->text();
    return rows;
}

}  // namespace

// Codes read from a car through an adapter: the stored, then the pending,
// with their meanings; a code the table lacks is still listed; none is said.
TEST_F(FaultLookupTest, CodesReadFromTheCarAreListedWithTheirMeanings)
{
    lookup->showVehicleCodes({"P0300", "U0100"}, {"P0100"}, QStringLiteral("WDB00000000000017"));
    const QString missing = QStringLiteral("（%1中没有此码的含义）").arg(faultCodeTableNames()[1]);
    EXPECT_EQ(gridRows(*lookup->model()),
              QStringList({"车辆识别号|WDB00000000000017", "P0300|失火", "U0100|" + missing,
                           "P0100|（待定）空气流量"}));

    lookup->showVehicleCodes({}, {}, QString());
    EXPECT_EQ(gridRows(*lookup->model()), QStringList({"无|车辆没有报告存储或待定的故障码"}));
    EXPECT_TRUE(dialogs.messages.empty());
}
