/*
 * Drives the refuelling page from its list and buttons down to the stored records, against a real
 * database file in a temporary folder. The fixture wires a RefuelLog to its own widgets, answers
 * message boxes and file dialogs from a script, and replaces the window runner so that a test can
 * fill in the entry window from a callback. Tests put records in by direct inserts, act through
 * the log, and then compare the list's cells, the recorded dialog requests and the rows read back
 * over a separate connection. Direct inserts bypass the log, so the list shows them only after the
 * next loadRefuelLog().
 */
#include "common/ProgramFiles.h"
#include "components/Database.h"
#include "faults/ObdDatabase.h"
#include "refuel/RefuelListModel.h"
#include "refuel/RefuelLog.h"
#include "refuel/RefuelWindow.h"
#include "support/DamagedDatabase.h"
#include "support/ScriptedDialogService.h"
#include "support/WriteFaults.h"
#include "support/XlsxReader.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The trailing space counts: whole requests are compared, and the messages about a damaged or
// locked database use the same words without it.
const QString kTitle = QStringLiteral("提示信息！ ");
// Only the beginning of the odometer refusal; the dates and readings that follow depend on the
// entry.
const QString kBroken = QStringLiteral("您的里程表是不是坏了，呵呵！");

// One row for insert(). The ID is left out, so the database numbers the records in the order of
// insertion. The amount is stored as given, not worked out from quantity and price, and an empty
// QVariant leaves grade or note without a value.
struct Record {
    const char *date;
    double odometer, quantity, price, amount;
    QVariant grade, note;
};

// A program folder with an empty, unencrypted OBD.db, and the controls of
// the refuelling page as the main window builds them.
class RefuelTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    ProgramFiles files;
    ScriptedDialogService dialogs;
    // Declared before the widgets, which take it as their parent, and before the log. Members are
    // destroyed in reverse order, so the log goes first, while the controls it points to still
    // exist.
    QWidget page;
    QTreeView *list = new QTreeView(&page);
    QPushButton *add = new QPushButton(&page);
    QPushButton *change = new QPushButton(&page);
    QPushButton *remove = new QPushButton(&page);
    QLabel *labels[6] = {new QLabel(&page), new QLabel(&page), new QLabel(&page),
                         new QLabel(&page), new QLabel(&page), new QLabel(&page)};
    std::unique_ptr<RefuelLog> log;
    // Counts the requests to end the program, which would otherwise end the test run.
    int endRequests = 0;
    // The paths given to the document opener. It reports success without starting a program, so
    // the workbook test can read where the file went.
    QStringList opened;

    void SetUp() override
    {
        files.programFolder = folder.path();
        QString error;
        ASSERT_TRUE(buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"),
                                     databasePath(folder.path()), QString(), &error))
            << error.toStdString();
        makeLog();
    }

    // A refuelling log that has not loaded anything yet.
    void makeLog()
    {
        // The old log is destroyed before the view gets another model, so no log is attached to
        // the view while its model is swapped.
        log.reset();
        auto *model = new QStandardItemModel(0, 9, list);
        list->setModel(model);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The chart, which comes after the six labels in these controls, is left out: the log has
        // to work without one.
        log = std::make_unique<RefuelLog>(
            files, dialogs,
            RefuelLogControls{list, add, change, remove, labels[0], labels[1], labels[2], labels[3],
                              labels[4], labels[5]});
        log->connectControls();
        log->setProgramEnder([this] { ++endRequests; });
        log->setDocumentOpener([this](const QString &path) {
            opened << path;
            return true;
        });
    }

    // Opens a connection of its own for each record and drops it on return. A failed ASSERT here
    // leaves just this helper; the test itself goes on and fails at its later checks.
    void insert(const Record &r)
    {
        Database db;
        ASSERT_TRUE(db.openMdb(databasePath(folder.path()), QString()));
        ASSERT_TRUE(
            db.execute(QStringLiteral("insert into 加油记录 (日期, 里程表, 加油量, 单价, 总金额, "
                                      "燃油类型, 备注) values (?, ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(r.date), r.odometer, r.quantity, r.price, r.amount,
                        r.grade, r.note}));
    }

    // The stored records as "日期 里程表 加油量 单价 总金额 燃油类型 备注", by ID.
    QStringList stored()
    {
        // Returns an empty list when the database does not open, the same as for an empty table,
        // so a test that expects records fails on the comparison. Reading over a fresh connection
        // shows what reached the file, whatever the log holds in memory.
        QStringList out;
        Database db;
        if (!db.openMdb(databasePath(folder.path()), QString())) return out;
        // Order of insertion, not of date: after loadTwo() the April record is stored()[0] but row
        // 1 of the list.
        const int set = db.query(QStringLiteral("select * from 加油记录 order by ID"));
        for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
            QStringList fields;
            // Numbers come without fixed decimals here, 240 where the list shows 240.00, and a
            // missing note gives an empty last field, so such a line ends in a bar.
            for (const char *c : {"日期", "里程表", "加油量", "单价", "总金额", "燃油类型", "备注"})
                fields << refuelFieldText(db.readField(set, QString::fromUtf8(c)));
            out << fields.join(u'|');
        }
        return out;
    }

    QStringList row(int r) const
    {
        // Reads the log's own model in all columns, the hidden ID in column 0 included, as the
        // displayed text.
        QStringList cells;
        for (int c = 0; c < kRefuelColumnCount; ++c) cells << log->model().cell(r, c);
        return cells;
    }

    void select(int r)
    {
        // Column 1 because the ID in column 0 is hidden. The Rows flag widens the selection to the
        // whole record, and ClearAndSelect drops an earlier one.
        list->selectionModel()->select(
            list->model()->index(r, 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Opens the entry window through @p open and hands it to @p drive.
    void withWindow(void (RefuelLog::*open)(), const std::function<void(RefuelWindow &)> &drive)
    {
        bool ran = false;
        // The runner takes the place of a modal loop: it shows the window, runs the callback and
        // returns, so whatever the log does after the window closes happens before open returns.
        // The runner stays installed and refers to this call's locals; open an entry window
        // through this helper, which puts in a fresh runner each time. The flag catches an open
        // method that returned without getting as far as a window.
        log->setWindowRunner([&](RefuelWindow &w) {
            ran = true;
            w.show();
            drive(w);
        });
        (log.get()->*open)();
        ASSERT_TRUE(ran);
    }

    // The object names are the tests' only handle on the fields, so renaming one in the window
    // means renaming it here.
    static QLineEdit *field(RefuelWindow &w, const char *name)
    {
        return w.findChild<QLineEdit *>(QString::fromUtf8(name));
    }

    static void leave(QWidget *w)
    {
        // Delivers the event directly, without moving the real focus, so the field's handling of
        // being left has run when this returns, whichever widget is active.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w, &out);
    }

    // Types @p text over what the field holds, key by key, as a user does.
    static void type(QLineEdit *f, const QString &text)
    {
        // Delete empties the field first, so an empty text works as well and means clearing it.
        // Key strokes make QLineEdit emit textEdited, which setText() does not; tests that depend
        // on one field being worked out from another therefore type.
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Delete);
        QTest::keyClicks(f, text);
    }

    // The newer record goes in first, so ID order and date order are opposite: ID 1 is April, in
    // list row 1, and ID 2 is March, in row 0. A test that mixes up ID and row is caught by this.
    void loadTwo()
    {
        insert({"2024-04-01", 1500, 40, 6, 240, "93#无铅汽油", QVariant()});
        insert({"2024-03-10", 1000, 30, 5, 150, "95#无铅汽油", "first"});
        log->loadRefuelLog();
    }
};

// The three records are inserted neither in date order nor in odometer order. The list sorts by
// date and keeps the two fills of one day in ID order, so the 1500 stands above the later inserted
// 1450.5.
TEST_F(RefuelTest, LoadsTheLogInDateOrderWithItsStatistics)
{
    insert({"2024-04-01", 1500, 40, 6, 240, "93#无铅汽油", QVariant()});
    insert({"2024-03-10", 1000, 30, 5, 150, "95#无铅汽油", "first"});
    insert({"2024-04-01", 1450.5, 20, 6.5, 130, "93#", "same day, lower"});
    log->loadRefuelLog();

    EXPECT_EQ(log->recordCount(), 3);
    EXPECT_EQ(row(0), QStringList({"2", "2024-03-10", "1000", "0", "30.00", "5.00", "150.00",
                                   "95#无铅汽油", "first"}));
    EXPECT_EQ(row(1), QStringList({"1", "2024-04-01", "1500", "500", "40.00", "6.00", "240.00",
                                   "93#无铅汽油", ""}));
    // The distance is the reading less that of the row above, negative if need be: 1450.5 - 1500 =
    // -49.5.
    EXPECT_EQ(row(2), QStringList({"3", "2024-04-01", "1450.5", "-49.5", "20.00", "6.50", "130.00",
                                   "93#", "same day, lower"}));
    EXPECT_TRUE(list->header()->isSectionHidden(kRefuelId));
    EXPECT_EQ(list->model()->headerData(3, Qt::Horizontal).toString(), "行驶里程");
    // The distance runs from the first row to the last, 1450.5 - 1000 = 450.5, not to the highest
    // reading. Litres and cost leave out the first fill, whose fuel belongs to no recorded
    // distance: 40 + 20 = 60 and 240 + 130 = 370. From these come 370 / 450.5 = 0.82 a kilometre
    // and 60 / 450.5 * 100 = 13.32 litres per 100 km.
    EXPECT_EQ(labels[0]->text(), "总 里 程：  450.5 公里");
    EXPECT_EQ(labels[1]->text(), "总耗油量：  60.00 升");
    EXPECT_EQ(labels[2]->text(), "总 油 费：  370.00 元");
    EXPECT_EQ(labels[3]->text(), "平均油费：  0.82 元/公里");
    EXPECT_EQ(labels[4]->text(), "平均油耗：  13.32 升/百公里");
    // The plain mean of all three prices, the first fill's included: (5 + 6 + 6.5) / 3 = 5.83.
    // Weighted by litres it would be another number.
    EXPECT_EQ(labels[5]->text(), "平均油价：  5.83 元/升");

    // A database that does not open is said so; the list and the labels
    // keep what they show.
    QFile::remove(databasePath(folder.path()));
    dialogs.messageAnswers = {MessageAnswer::Ok};
    log->loadRefuelLog();
    EXPECT_EQ(log->recordCount(), 3);
    EXPECT_EQ(list->model()->rowCount(), 3);
    EXPECT_EQ(labels[0]->text(), "总 里 程：  450.5 公里");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"));
}

TEST_F(RefuelTest, DeletesTheSelectedRecordAfterAsking)
{
    loadTwo();
    remove->click();  // nothing selected: nothing asked
    EXPECT_TRUE(dialogs.messages.empty());

    select(0);
    dialogs.messageAnswers = {MessageAnswer::No};
    remove->click();
    EXPECT_EQ(stored().size(), 2);
    const MessageBoxRequest ask{
        QStringLiteral("您确定删除本行记录吗？！\r\n\r\n点击“ 否 ”  返回！"), kTitle,
        MessageButtons::YesNo, MessageIcon::Exclamation};
    EXPECT_EQ(dialogs.messages.back(), ask);

    dialogs.messageAnswers = {MessageAnswer::Yes};
    remove->click();
    // Row 0 was the March record, ID 2, so the April one remains.
    EXPECT_EQ(stored(), QStringList{"2024-04-01|1500|40|6|240|93#无铅汽油|"});
    EXPECT_EQ(log->recordCount(), 1);
    // The reload after a delete leaves nothing selected, so a second click cannot take the next
    // record along.
    EXPECT_EQ(log->selectedRow(), -1);
    // A single record has no earlier reading to measure from, hence 0.
    EXPECT_EQ(labels[0]->text(), "总 里 程：  0 公里");

    // A damaged database: Cancel ends the program; OK reloads, which says
    // that the log cannot be read and keeps what the list shows.
    QFile::remove(databasePath(folder.path()));
    // The answers are used in order: Yes to the delete question, the loop's answer to the damage
    // message, and Ok to the message of the reload. Cancel skips the reload, so that round sees
    // two messages and the OK round three. The answers are set anew each round because Cancel
    // leaves one over.
    for (MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        select(0);
        dialogs.messages.clear();
        dialogs.messageAnswers = {MessageAnswer::Yes, answer, MessageAnswer::Ok};
        remove->click();
        // The failed delete has its own wording, without the OBD that begins the message of a
        // failed load; the two tell which step spoke.
        const MessageBoxRequest damaged{QStringLiteral("数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                        QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                        MessageIcon::Exclamation};
        ASSERT_EQ(dialogs.messages.size(), answer == MessageAnswer::Ok ? 3u : 2u);
        EXPECT_EQ(dialogs.messages[1], damaged);
        if (answer == MessageAnswer::Ok) {
            EXPECT_EQ(dialogs.messages[2].text,
                      QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"));
        }
    }
    // One request, from the Cancel round; the reload's message in the other round was answered
    // with Ok.
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(log->recordCount(), 1);
}

// A database that cannot be read is said so, never shown as an empty log
// with blank or zero totals: what the list and the labels showed stays (the
// labels' texts from before the first load included). Damage offers to end
// the program; another program's lock says so and only waits for OK.
TEST_F(RefuelTest, AnUnreadableDatabaseIsSaidSoNotShownAsAnEmptyLog)
{
    const MessageBoxRequest damaged{QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                    QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                    MessageIcon::Exclamation};
    const MessageBoxRequest locked{
        QStringLiteral("OBD数据库正被另一个程序占用，现在无法读取！\r\n\r\n"
                       "请关闭占用它的程序后再试。"),
        QStringLiteral("提示信息！"), MessageButtons::Ok, MessageIcon::Exclamation};
    const QString path = databasePath(folder.path());
    // Lives outside the cases because the lock has to last beyond the spoil callback that takes
    // it. In the damage cases it stays null, which is how the delete check further down is
    // skipped.
    std::unique_ptr<HeldDatabaseLock> lock;
    // One way to make the file unreadable. With loadedBefore false the log meets it on its first
    // load, when there are no rows and the labels still have the text they started with.
    struct Case {
        const char *what;
        bool loadedBefore;
        std::function<void()> spoil;
        MessageBoxRequest message;
    };
    const Case cases[] = {
        {"damaged page of the table", true,
         [&] { damageTablePage(path, QString(), QStringLiteral("加油记录")); }, damaged},
        {"damaged first page", true, [&] { damageFirstPage(path); }, damaged},
        {"damaged first page, first load", false, [&] { damageFirstPage(path); }, damaged},
        {"missing file", true, [&] { QFile::remove(path); }, damaged},
        {"locked by another program", true,
         [&] { lock = std::make_unique<HeldDatabaseLock>(path, QString()); }, locked},
        {"locked by another program, first load", false,
         [&] { lock = std::make_unique<HeldDatabaseLock>(path, QString()); }, locked},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Blank labels at the start make a written zero total visible in the first-load cases,
        // where the text must stay blank. The rebuilt file removes the damage done by the case
        // before.
        for (QLabel *label : labels) label->setText(QString());
        QFile::remove(path);
        ASSERT_TRUE(buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"), path, QString()));
        makeLog();
        if (c.loadedBefore) loadTwo();
        // Taken before the file is spoiled: two rows and their total after loadTwo(), no rows and
        // a blank label otherwise.
        const int rowsBefore = log->model().rowCount();
        const QString totalBefore = labels[0]->text();

        c.spoil();
        // Both answers are tried on every message, each with fresh counters, so the second load
        // also shows that a failed first one changed nothing.
        for (MessageAnswer answer : {MessageAnswer::Ok, MessageAnswer::Cancel}) {
            dialogs.messages.clear();
            dialogs.messageAnswers = {answer};
            endRequests = 0;
            log->loadRefuelLog();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0], c.message);
            // The program is asked to end only when Cancel answers a box that has a Cancel button.
            // The lock message offers just OK, so a Cancel answer to it must not end anything.
            EXPECT_EQ(endRequests, answer == MessageAnswer::Cancel &&
                                           c.message.buttons == MessageButtons::OkCancel
                                       ? 1
                                       : 0);
            EXPECT_EQ(log->model().rowCount(), rowsBefore);
            EXPECT_EQ(labels[0]->text(), totalBefore);
        }
        if (lock && c.loadedBefore) {
            // A delete under the lock says the same and deletes nothing.
            select(0);
            dialogs.messages.clear();
            dialogs.messageAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
            remove->click();
            ASSERT_EQ(dialogs.messages.size(), 2u);
            EXPECT_EQ(dialogs.messages[1], locked);
            // stored() opens the database itself, so the lock has to go before the count.
            lock.reset();
            EXPECT_EQ(stored().size(), rowsBefore);
        }
        // Covers the first-load lock case, which skips the block above; the next round deletes and
        // rebuilds the file and needs it free.
        lock.reset();
    }
}

TEST_F(RefuelTest, AddsRecordsAndKeepsTheWindowOpenOnRequest)
{
    loadTwo();
    // The whole dialogue runs inside this callback. The page's add button is disabled for as long
    // as the window is open and is checked again after it.
    withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
        EXPECT_FALSE(add->isEnabled());
        EXPECT_EQ(w.windowTitle(), "加油记录");
        EXPECT_EQ(w.size(), QSize(376, 314));
        auto *confirm = w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"));
        EXPECT_EQ(confirm->text(), "确认");
        // Price and grade of the newest record are offered; nothing else is
        // worked out from them yet.
        EXPECT_EQ(field(w, "编辑框_单价")->text(), "6.00");
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "");
        EXPECT_EQ(field(w, "编辑框_总金额")->text(), "");
        auto *grade = w.findChild<QComboBox *>(QStringLiteral("组合框1"));
        EXPECT_EQ(grade->currentText(), "93#无铅汽油");
        EXPECT_EQ(w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->date(),
                  QDate::currentDate());

        // Refused: same odometer as the newest record. Fields stay as typed.
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 5, 1));
        field(w, "编辑框_里程表")->setText("1500");
        // Typing the quantity works out the amount at the offered price, 40 * 6 = 240.00, which is
        // still there after the refusal.
        type(field(w, "编辑框_加油量"), "40");
        confirm->click();
        EXPECT_TRUE(dialogs.messages.back().text.startsWith(kBroken));
        EXPECT_EQ(dialogs.messages.back().title, kTitle);
        EXPECT_EQ(dialogs.messages.back().icon, MessageIcon::Exclamation);
        EXPECT_EQ(field(w, "编辑框_里程表")->text(), "1500");
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "40");
        EXPECT_EQ(field(w, "编辑框_总金额")->text(), "240.00");

        // Accepted, with apostrophes in grade and note; then one more.
        field(w, "编辑框_里程表")->setText("1900");
        // Clearing the quantity leaves the price and the amount to go by; on leaving the amount,
        // 300 / 6 gives 50.00 litres.
        type(field(w, "编辑框_加油量"), "");
        type(field(w, "编辑框_总金额"), "300");
        leave(field(w, "编辑框_总金额"));
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "50.00");
        grade->setCurrentText("95#'无铅'");
        w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_备注"))
            ->setPlainText("it's \"full\"\nline 2");
        dialogs.messageAnswers = {MessageAnswer::Yes};
        confirm->click();
        EXPECT_EQ(dialogs.messages.back(),
                  (MessageBoxRequest{QStringLiteral("添加成功！\r\n\r\n是否继续添加？"), kTitle,
                                     MessageButtons::YesNo, MessageIcon::Information}));
        EXPECT_TRUE(w.isVisible());
        // The log has reloaded while the window is still open, so the count already includes the
        // new record.
        EXPECT_EQ(log->recordCount(), 3);
        // For the next entry odometer and quantity are blank and the price stays. Grade and note
        // stay too, as the second stored record shows.
        EXPECT_EQ(field(w, "编辑框_里程表")->text(), "");
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "");
        EXPECT_EQ(field(w, "编辑框_单价")->text(), "6.00");

        // A numeric field that holds no number cannot be stored.
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 6, 1));
        field(w, "编辑框_里程表")->setText("2300");
        type(field(w, "编辑框_加油量"), "40");
        type(field(w, "编辑框_总金额"), "2x0");
        // The price follows the typed quantity and amount; from no amount,
        // there is none.
        EXPECT_EQ(field(w, "编辑框_单价")->text(), "");
        confirm->click();
        // The price field is blank as well at this point, but the refusal names the amount, which
        // is the field that was mistyped.
        EXPECT_EQ(dialogs.messages.back(),
                  (MessageBoxRequest{QStringLiteral("总金额应在0.01至100000元之间，请检查！"),
                                     kTitle, MessageButtons::Ok, MessageIcon::Exclamation}));
        EXPECT_TRUE(w.isVisible());

        // With the quantity of 40 still there, the amount brings the price back: 240 / 40 = 6, as
        // stored below.
        type(field(w, "编辑框_总金额"), "240");
        confirm->click();  // unscripted: No closes the window
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(change->isEnabled());
    // The first two lines are from loadTwo(). The quotes, apostrophes and line break come back
    // unchanged.
    EXPECT_EQ(stored().mid(2),
              QStringList({"2024-05-01|1900|50|6|300|95#'无铅'|it's \"full\"\nline 2",
                           "2024-06-01|2300|40|6|240|95#'无铅'|it's \"full\"\nline 2"}));
}

// Quantity, price and amount typed in any order, fields left or not, saved
// with Enter (the default button, while the typed field keeps its focus) or
// with 确认: the stored record, or the refusal. The window opens with the
// newest record's price (6) offered.
TEST_F(RefuelTest, EntriesTypedInAnyOrder)
{
    struct Step {
        const char *field;
        const char *text;  // nullptr: the field is left without typing
    };
    // The default date and odometer lie after both loaded records, so those cases pass the
    // odometer check and test the arithmetic or a range. The back-dated cases and the one on the
    // newest record's day bring their own.
    struct Case {
        const char *name;
        std::vector<Step> steps;
        bool enter;            // Enter in the last field typed, else 确认
        const char *expected;  // the stored record, or the refusal's text
        const char *date = "2024-05-01";
        const char *odometer = "1900";
    };
    // Two of the three numbers settle the third. An amount of 300 at the offered 6 gives 50
    // litres, a quantity of 40 gives 240, and 40 litres left before an amount of 250 turn the
    // price into 6.25. Where all three are typed they are stored as typed: 45 * 7.58 = 341.1. A
    // back-dated reading has to fit between its neighbours by date: 1200 on 2024-03-20 lies
    // between 1000 and 1500 and passes, while on 2024-03-01 it is above the 1000 that follows and
    // is refused.
    const Case cases[] = {
        {"amount, quantity left, then price",
         {{"编辑框_总金额", "341.1"},
          {"编辑框_加油量", "45"},
          {"编辑框_加油量", nullptr},
          {"编辑框_单价", "7.58"}},
         false,
         "2024-05-01|1900|45|7.58|341.1|93#无铅汽油|"},
        {"amount at the offered price, Enter",
         {{"编辑框_总金额", "300"}},
         true,
         "2024-05-01|1900|50|6|300|93#无铅汽油|"},
        {"quantity at the offered price, Enter",
         {{"编辑框_加油量", "40"}},
         true,
         "2024-05-01|1900|40|6|240|93#无铅汽油|"},
        {"quantity left, then amount: the price follows",
         {{"编辑框_加油量", "40"}, {"编辑框_加油量", nullptr}, {"编辑框_总金额", "250"}},
         false,
         "2024-05-01|1900|40|6.25|250|93#无铅汽油|"},
        {"amount, then passing through the quantity and the price",
         {{"编辑框_总金额", "300"},
          {"编辑框_总金额", nullptr},
          {"编辑框_加油量", nullptr},
          {"编辑框_单价", nullptr}},
         false,
         "2024-05-01|1900|50|6|300|93#无铅汽油|"},
        {"no price", {{"编辑框_单价", ""}, {"编辑框_加油量", "40"}}, false, "请填写单价！"},
        {"a price of 0",
         {{"编辑框_单价", ""}, {"编辑框_加油量", "40"}, {"编辑框_单价", "0"}},
         true,
         "单价应在0.1至100元/升之间，请检查！"},
        {"0 litres", {{"编辑框_加油量", "0"}}, true, "加油量应在0.01至1000升之间，请检查！"},
        {"-30 litres", {{"编辑框_加油量", "-30"}}, false, "加油量应在0.01至1000升之间，请检查！"},
        {"a back-dated fill above a later fill's odometer",
         {{"编辑框_加油量", "40"}},
         false,
         "您的里程表是不是坏了，呵呵！\r\n\r\n较晚的一次加油：2024-03-10，里程表 1000 公里；\r\n"
         "本次填写：2024-03-01，里程表 1200 公里。\r\n之前日期的加油，里程表数应小于1000公里。",
         "2024-03-01",
         "1200"},
        {"a back-dated fill between two fills",
         {{"编辑框_加油量", "40"}},
         false,
         "2024-03-20|1200|40|6|240|93#无铅汽油|",
         "2024-03-20",
         "1200"},
        {"a second fill on the newest record's day",
         {{"编辑框_加油量", "40"}},
         false,
         "2024-04-01|1700|40|6|240|93#无铅汽油|",
         "2024-04-01",
         "1700"},
    };
    // Loaded once for all cases, so each case has to leave exactly these two records behind.
    loadTwo();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
            w.findChild<QDateEdit *>(QStringLiteral("日期框1"))
                ->setDate(QDate::fromString(QString::fromLatin1(c.date), Qt::ISODate));
            field(w, "编辑框_里程表")->setText(QString::fromLatin1(c.odometer));
            // Remembers the field of the last step, left or typed in, because Enter has to be
            // pressed in that field.
            QLineEdit *last = nullptr;
            for (const Step &step : c.steps) {
                last = field(w, step.field);
                if (step.text)
                    type(last, QString::fromUtf8(step.text));
                else
                    leave(last);
            }
            dialogs.messages.clear();
            // Answers the question whether to add another record, so an accepted entry closes its
            // window. A refusal leaves it open, and the reject() below closes it.
            dialogs.messageAnswers = {MessageAnswer::No};
            if (c.enter)
                QTest::keyClick(last, Qt::Key_Return);
            else
                w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
            if (w.isVisible()) w.reject();
        });
        const QString expected = QString::fromUtf8(c.expected);
        // Only a stored record contains a bar, so this tells the two kinds of expectation apart.
        if (expected.contains(u'|')) {
            ASSERT_EQ(stored().size(), 3);
            EXPECT_EQ(stored()[2], expected);
            Database db;
            ASSERT_TRUE(db.openMdb(databasePath(folder.path()), QString()));
            // Removes the case's record whatever ID above 2 it was given. The connection is closed
            // before the reload, which takes the log back to two records and an offered price of 6
            // for the next case.
            ASSERT_TRUE(db.execute(QStringLiteral("delete from 加油记录 where ID > 2")));
            db.close();
            log->loadRefuelLog();
        } else {
            EXPECT_EQ(stored().size(), 2);
            // The messages were cleared before saving, so the refusal must be the only one: no
            // second complaint and no success.
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0], (MessageBoxRequest{expected, kTitle, MessageButtons::Ok,
                                                              MessageIcon::Exclamation}));
        }
    }
}

TEST_F(RefuelTest, NoRecordWithAnInfiniteOrUndefinedNumber)
{
    loadTwo();
    // Text that can be read as a number yet is not finite, and 1e400, which is beyond the largest
    // double of about 1.8e308.
    for (const char *bad : {"inf", "nan", "1e400", "-inf"}) {
        SCOPED_TRACE(bad);
        withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
            w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 5, 1));
            // Every field takes the bad text in turn, with good values put back in all four first,
            // so the refusal can only be due to that one. setText() is used so that the entries do
            // not count as typing.
            for (const char *name :
                 {"编辑框_里程表", "编辑框_单价", "编辑框_加油量", "编辑框_总金额"}) {
                field(w, "编辑框_里程表")->setText("1900");
                field(w, "编辑框_单价")->setText("6");
                field(w, "编辑框_加油量")->setText("40");
                field(w, "编辑框_总金额")->setText("240");
                field(w, name)->setText(QString::fromLatin1(bad));
                w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
                // The success message is the one with the information icon. Checking the icon
                // covers the refusals of all four fields, whose texts differ.
                EXPECT_NE(dialogs.messages.back().icon, MessageIcon::Information) << name;
            }
            w.reject();
        });
    }
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(RefuelTest, FirstRecordOfAnEmptyLog)
{
    log->loadRefuelLog();
    withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
        // There is no newest record to take a price from, so none is offered.
        EXPECT_EQ(field(w, "编辑框_单价")->text(), "");
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "");
        // With no other record to compare with, an old date and a low reading are accepted.
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2000, 1, 1));
        field(w, "编辑框_里程表")->setText("12");
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
        // Quantity and amount are empty too; the missing price is the one reported.
        EXPECT_EQ(dialogs.messages.back().text, "请填写单价！");
        type(field(w, "编辑框_单价"), "6.5");
        type(field(w, "编辑框_加油量"), "40");
        EXPECT_EQ(field(w, "编辑框_总金额")->text(), "260.00");
        // No answer is scripted for the question about another record, which counts as No, so the
        // window closes. The record has the first grade of the list, as none was chosen.
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
    });
    EXPECT_EQ(stored(), QStringList{"2000-01-01|12|40|6.5|260|92#无铅汽油|"});
}

TEST_F(RefuelTest, TheWindowOffersTodaysGradesAndPricesPerLitre)
{
    log->loadRefuelLog();
    withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
        auto *grade = w.findChild<QComboBox *>(QStringLiteral("组合框1"));
        QStringList items;
        for (int i = 0; i < grade->count(); ++i) items << grade->itemText(i);
        // The order matters: on an empty log the first entry is the preselected one.
        EXPECT_EQ(items, QStringList({"92#无铅汽油", "95#无铅汽油", "98#无铅汽油", "0#柴油",
                                      "90#无铅汽油", "93#无铅汽油", "97#无铅汽油"}));
        EXPECT_EQ(grade->currentText(), "92#无铅汽油");
        // The price's unit sits right of its field.
        QLineEdit *price = field(w, "编辑框_单价");
        // Stays null if no label has this text, and the ASSERT stops before it is used.
        const QLabel *unit = nullptr;
        for (const QLabel *l : w.findChildren<QLabel *>())
            if (l->text() == QStringLiteral("元/升")) unit = l;
        ASSERT_TRUE(unit);
        EXPECT_GE(unit->x(), price->geometry().right());
        // Centres up to 4 pixels apart still count as the same line, as label and field differ in
        // height.
        EXPECT_LE(std::abs(unit->geometry().center().y() - price->geometry().center().y()), 4);
    });
}

TEST_F(RefuelTest, ChangesTheSelectedRecord)
{
    loadTwo();
    // Without a selection no window opens, so this click needs no runner.
    change->click();
    EXPECT_EQ(dialogs.messages.back(),
              (MessageBoxRequest{QStringLiteral("对不起，您没有选中需要修改的数据！"),
                                 QStringLiteral("提示信息！ "), MessageButtons::Ok,
                                 MessageIcon::Question}));

    // The older record, checked against the newest (1500 on 2024-04-01):
    // its own odometer and date pass.
    select(0);
    withWindow(&RefuelLog::changeSelectedRecord, [&](RefuelWindow &w) {
        // Only the button that opened the window is disabled.
        EXPECT_FALSE(change->isEnabled());
        EXPECT_TRUE(add->isEnabled());
        EXPECT_EQ(w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->text(), "修改");
        EXPECT_EQ(w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->date(), QDate(2024, 3, 10));
        EXPECT_EQ(field(w, "编辑框_里程表")->text(), "1000");
        EXPECT_EQ(field(w, "编辑框_加油量")->text(), "30.00");
        EXPECT_EQ(field(w, "编辑框_总金额")->text(), "150.00");
        EXPECT_EQ(field(w, "编辑框_单价")->text(), "5.00");
        EXPECT_EQ(w.findChild<QComboBox *>(QStringLiteral("组合框1"))->currentText(),
                  "95#无铅汽油");
        EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_备注"))->toPlainText(),
                  "first");
        // The ID goes through the window with the record and is what ties the change to it. March
        // was inserted second, hence 2 although it is list row 0.
        EXPECT_EQ(field(w, "编辑框_ID")->text(), "2");

        w.findChild<QPlainTextEdit *>(QStringLiteral("编辑框_备注"))->setPlainText("don't");
        dialogs.messageAnswers = {MessageAnswer::Yes};
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
        EXPECT_FALSE(w.isVisible());
    });
    // The refusal without a selection, the question and the success message; a complaint about the
    // record's own odometer or date would make it four.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[1],
              (MessageBoxRequest{QStringLiteral("您确定修改本数据吗？"), kTitle,
                                 MessageButtons::YesNo, MessageIcon::Question}));
    EXPECT_EQ(dialogs.messages[2],
              (MessageBoxRequest{QStringLiteral("修改成功！"), kTitle, MessageButtons::Ok,
                                 MessageIcon::Information}));
    // By ID the March record is second, by date first, so the two checks look at the same record
    // in the file and in the reloaded list.
    EXPECT_EQ(stored()[1], "2024-03-10|1000|30|5|150|95#无铅汽油|don't");
    EXPECT_EQ(row(0)[kRefuelNote], "don't");

    // The newest record is checked against the one before it (1000 on
    // 2024-03-10): an earlier date with a higher odometer is refused and the
    // window stays.
    select(1);
    withWindow(&RefuelLog::changeSelectedRecord, [&](RefuelWindow &w) {
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 3, 1));
        // 1499 would be fine after the fill of 2024-03-10 but not before it, where the reading may
        // be at most 1000.
        field(w, "编辑框_里程表")->setText("1499");
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
        EXPECT_EQ(dialogs.messages.back().text,
                  kBroken + QStringLiteral("\r\n\r\n最近一次加油：2024-03-10，里程表 1000 公里；"
                                           "\r\n本次填写：2024-03-01，里程表 1499 公里。\r\n"
                                           "之前日期的记录，里程表数不应大于1000公里。"));
        EXPECT_TRUE(w.isVisible());
        // No to the question closes the window without a change.
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 4, 1));
        field(w, "编辑框_里程表")->setText("1500");
        // The record's own date and reading pass the check again, so the question is reached; no
        // answer is scripted for it, which counts as No.
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(stored()[0], "2024-04-01|1500|40|6|240|93#无铅汽油|");
    EXPECT_TRUE(change->isEnabled());
}

TEST_F(RefuelTest, CancelAsksOnlyWhenAQuantityWasEntered)
{
    log->loadRefuelLog();
    withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
        field(w, "编辑框_加油量")->setText("40");
        w.findChild<QPushButton *>(QStringLiteral("按钮_取消"))->click();  // unscripted: Cancel
        EXPECT_EQ(dialogs.messages.back(),
                  (MessageBoxRequest{QStringLiteral("您确定放弃本次记录吗？"),
                                     QStringLiteral("提示信息！ "), MessageButtons::OkCancel,
                                     MessageIcon::Question}));
        EXPECT_TRUE(w.isVisible());
        // With the quantity empty again Cancel closes at once, which is why the count below stays
        // at one message.
        field(w, "编辑框_加油量")->clear();
        w.findChild<QPushButton *>(QStringLiteral("按钮_取消"))->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(RefuelTest, SaveWithADamagedDatabase)
{
    loadTwo();
    // Removed after loading, so the window still opens with the price of the loaded records, and
    // the fault first shows on saving.
    QFile::remove(databasePath(folder.path()));
    withWindow(&RefuelLog::addRecord, [&](RefuelWindow &w) {
        w.findChild<QDateEdit *>(QStringLiteral("日期框1"))->setDate(QDate(2024, 5, 1));
        field(w, "编辑框_里程表")->setText("1900");
        type(field(w, "编辑框_加油量"), "40");
        // A single answer for two clicks. The first damage message takes it and the save goes on
        // to fail with its own message; the second click finds no answer, which counts as Cancel
        // and asks the program to end.
        dialogs.messageAnswers = {MessageAnswer::Ok};
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();
        EXPECT_EQ(dialogs.messages[0],
                  (MessageBoxRequest{QStringLiteral("OBD数据库已损坏！\r\n\r\n按取消键退出本系统"),
                                     QStringLiteral("提示信息！"), MessageButtons::OkCancel,
                                     MessageIcon::Exclamation}));
        EXPECT_EQ(dialogs.messages.back().text, "添加失败！");  // OK went on
        EXPECT_EQ(endRequests, 0);
        w.findChild<QPushButton *>(QStringLiteral("按钮_确认或修改"))->click();  // Cancel
        EXPECT_EQ(endRequests, 1);
    });
}

TEST_F(RefuelTest, ExportsTheListAsText)
{
    log->loadRefuelLog();
    log->exportRefuelLogToText();
    EXPECT_EQ(dialogs.messages.back(),
              (MessageBoxRequest{QStringLiteral("您还没有输入过记录哦！"), QStringLiteral("嘿嘿"),
                                 MessageButtons::Ok, MessageIcon::Information}));
    // The empty log is noticed before a file name is asked for.
    EXPECT_TRUE(dialogs.fileDialogs.empty());

    insert({"2024-03-10", 1000, 30, 5, 150, "95#无铅汽油", "line 1\nline 2"});
    // A price with three decimals and a reading with one, to show which columns keep more than
    // their usual digits.
    insert({"2024-04-01", 1500.5, 40, 6.585, 263.4, "93#无铅汽油", QVariant()});
    log->loadRefuelLog();
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    dialogs.fileAnswers = {path};
    log->exportRefuelLogToText();

    // Refers into the recorded requests, so it is read before the next export adds another.
    const FileDialogRequest &asked = dialogs.fileDialogs.back();
    EXPECT_EQ(asked.mode, FileDialogMode::Save);
    EXPECT_EQ(asked.title, "导出加油记录");
    EXPECT_EQ(asked.filter, "文本文件|*.txt");
    EXPECT_EQ(asked.folder, folder.path());
    // The proposed name carries date and time down to the second.
    EXPECT_TRUE(asked.fileName.contains(QStringLiteral("年"))) << asked.fileName.toStdString();
    EXPECT_TRUE(asked.fileName.endsWith(QStringLiteral("秒.txt"))) << asked.fileName.toStdString();
    EXPECT_EQ(asked.defaultSuffix, "txt");
    EXPECT_EQ(dialogs.messages.back(),
              (MessageBoxRequest{QStringLiteral("导出文本成功！\r\n\r\n文件保存在：\r\n") +
                                     QDir::toNativeSeparators(path) +
                                     QStringLiteral("\r\n\r\n是否打开文件所在的文件夹？"),
                                 QStringLiteral("导出成功"), MessageButtons::YesNo,
                                 MessageIcon::Information}));

    // UTF-8 with a byte-order mark; columns under their headings; the
    // note's second line stays in its record, indented to the 备注 column.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Widths count a Chinese character as two columns, with two blanks between columns: 95#无铅汽油
    // takes 3 + 4 * 2 = 11. The distance is 1500.5 - 1000 = 500.5, the price shows a third decimal
    // only where it has one, and the last line ends without trailing blanks because its note is
    // missing.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "日期        里程表  行驶里程  加油量   单价  总金额  燃油类型     备注\r\n"
        "2024-03-10    1000         0   30.00   5.00  150.00  95#无铅汽油  line 1\r\n"
        "                                                                  line 2\r\n"
        "2024-04-01  1500.5     500.5   40.00  6.585  263.40  93#无铅汽油\r\n";
    EXPECT_EQ(file.readAll(), expected);

    // A file that cannot be written is reported, not called a success.
    dialogs.fileAnswers = {folder.path()};  // a folder
    log->exportRefuelLogToText();
    EXPECT_EQ(
        dialogs.messages.back(),
        (MessageBoxRequest{
            QStringLiteral("导出文本失败！\r\n\r\n") + QDir::toNativeSeparators(folder.path()),
            QStringLiteral("错误"), MessageButtons::Ok, MessageIcon::Critical}));

    // Cancelled: nothing is written or said.
    const size_t before = dialogs.messages.size();
    // The script has no file answer left, which counts as a cancelled dialog.
    log->exportRefuelLogToText();
    EXPECT_EQ(dialogs.messages.size(), before);
}

// A disk that fills up while the text is written, or a rename that fails
// at the end: the failure is told and the earlier file stays as it was.
TEST_F(RefuelTest, AFailedTextExportKeepsTheEarlierFile)
{
    loadTwo();
    const QString path = folder.filePath(QStringLiteral("log.txt"));
    dialogs.fileAnswers = {path};
    log->exportRefuelLogToText();
    // The faults are derived from the length of a real export, so one good export is made and
    // measured first. The lower limit makes sure there is enough text for a write to break off in.
    const qint64 size = QFileInfo(path).size();
    ASSERT_GT(size, 100);
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Text that no export produces, so any overwriting, even by a complete list, would show.
    earlier.write("earlier export\r\n");
    earlier.close();

    for (const WriteFault &fault : writeFaults(size)) {
        SCOPED_TRACE(fault.what);
        // Each export uses up its file answer, so it is given again for every fault.
        dialogs.fileAnswers = {path};
        {
            // The scope ends the fault before the file is read back, so the checks run on normal
            // file access.
            InjectedWriteFault injected(fault);
            log->exportRefuelLogToText();
        }
        EXPECT_EQ(dialogs.messages.back(),
                  (MessageBoxRequest{
                      QStringLiteral("导出文本失败！\r\n\r\n") + QDir::toNativeSeparators(path),
                      QStringLiteral("错误"), MessageButtons::Ok, MessageIcon::Critical}));
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), QByteArray("earlier export\r\n"));
        EXPECT_EQ(
            QDir(folder.path()).entryList({QStringLiteral("log.txt*")}, QDir::Files | QDir::Hidden),
            QStringList{"log.txt"})
            << "nothing left beside it";
    }
}

TEST_F(RefuelTest, ExportsTheListIntoAWorkbook)
{
    log->loadRefuelLog();
    log->exportRefuelLogToExcel();
    EXPECT_EQ(dialogs.messages.back().text, "您还没有输入过记录哦！");
    EXPECT_TRUE(opened.isEmpty());

    // The first line break is in the text; the second line is too long for the column and has to
    // be wrapped in the cell.
    const QString note = QStringLiteral(
        "it's\n第二行：一条写得相当长的备注，长到一行放不下，要在单元格里换行才能看全");
    insert({"2024-03-10", 1000, 30, 5.585, 150, "95#无铅汽油", note});
    log->loadRefuelLog();
    log->exportRefuelLogToExcel();
    // No file name is scripted for a workbook. Its path is learned from the document opener, and
    // the checks below expect it in the program folder.
    ASSERT_EQ(opened.size(), 1);
    const QString path = opened[0];
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("加油记录表")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(dialogs.messages.back().text.startsWith(QStringLiteral("导出Excel成功！")));
    EXPECT_TRUE(dialogs.messages.back().text.contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(dialogs.messages.back().title, QStringLiteral("导出成功"));

    EXPECT_EQ(xlsx::sheetNames(path), QStringList{"表格1"});
    const xlsx::Sheet s = xlsx::sheet(path, 1);
    // Eight columns, A to H: the list's nine without the ID. Row 1 is the title, row 2 the
    // headings, and the only record is row 3.
    EXPECT_EQ(s.merges, QStringList{"A1:H1"});
    EXPECT_EQ(s.lastRow, 3);
    // Dates are date cells (days from 1899-12-30), litres and money numbers
    // with 2 decimals, the price with 2 or 3.
    const QString serial = QString::number(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 10)));
    // The number flag separates real numbers from digits stored as text, which a spreadsheet would
    // not add up. The price format 0.00# shows 5.585 in full but 5.5 as 5.50; odometer and
    // distance have no format of their own. C3 is 0 because the first record has no earlier
    // reading.
    const struct {
        const char *ref;
        QString text;
        bool number;
        const char *format;
    } cells[] = {
        {"A1", "加油记录表", false, ""}, {"A2", "日期", false, ""},
        {"H2", "备注", false, ""},       {"A3", serial, true, "yyyy-mm-dd"},
        {"B3", "1000", true, ""},        {"C3", "0", true, ""},
        {"D3", "30", true, "0.00"},      {"E3", "5.585", true, "0.00#"},
        {"F3", "150", true, "0.00"},     {"G3", "95#无铅汽油", false, ""},
        {"H3", note, false, ""},
    };
    for (const auto &c : cells) {
        ASSERT_TRUE(s.cells.count(c.ref)) << c.ref;
        const xlsx::Cell &cell = s.cells.at(c.ref);
        EXPECT_EQ(cell.text, c.text) << c.ref;
        EXPECT_EQ(cell.number, c.number) << c.ref;
        EXPECT_EQ(xlsx::style(path, cell.style).numberFormat, c.format) << c.ref;
    }
    EXPECT_TRUE(xlsx::style(path, s.cells.at("H3").style).wrap);
    // Columns wide enough for headings and values: 95#无铅汽油 takes 11
    // characters, the note wraps at 40 and its row holds its lines.
    ASSERT_EQ(s.columnWidths.size(), 8u);
    EXPECT_GE(s.columnWidths[0].second, 10);           // 日期
    EXPECT_GE(s.columnWidths[6].second, 11);           // 燃油类型
    EXPECT_NEAR(s.columnWidths[7].second, 40.7, 0.1);  // 备注
    // Three lines of 15 points: the short first line, then 35 Chinese characters, 70 columns wide,
    // which need two lines of 40.
    EXPECT_GE(s.rowHeights.at(3), 3 * 15);
    // The title keeps to its merged cells, with the row tall enough for it.
    const xlsx::Style title = xlsx::style(path, s.cells.at("A1").style);
    EXPECT_FALSE(title.underline);
    // The title spans all eight columns, so their widths add up to the room it has. Its five
    // characters take 10 widths at 11 points and grow with the size: at 22 points they would need
    // 20.
    double merged = 0;
    for (const auto &[range, width] : s.columnWidths) merged += width;
    EXPECT_LE(title.size / 11 * 10, merged);  // 加油记录表: 10 character widths at 11 points
    EXPECT_GE(s.rowHeights.at(1), title.size);

    // A second export within the same second gets a name of its own.
    log->exportRefuelLogToExcel();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(opened[1], opened[0]);
    EXPECT_TRUE(QFileInfo::exists(opened[0]));
    EXPECT_TRUE(QFileInfo::exists(opened[1]));
}

}  // namespace
