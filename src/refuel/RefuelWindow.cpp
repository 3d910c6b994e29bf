#include "refuel/RefuelWindow.h"

#include "components/Database.h"
#include "components/MessageCatalogue.h"
#include "components/WidgetFactory.h"
#include "components/WindowPlacement.h"
#include "refuel/RefuelListModel.h"
#include "refuel/RefuelLog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using widgets::make;

void label(QWidget *parent, const QString &text, QRect rect)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(rect);
}

}  // namespace

RefuelWindow::RefuelWindow(RefuelLog &log, RefuelEntryMode mode, int row, QWidget *parent)
    : QDialog(parent), m_log(log), m_mode(mode)
{
    setObjectName(QStringLiteral("RefuelWindow"));
    setWindowTitle(QStringLiteral("加油记录"));
    setFixedSize(376, 314);
    buildControls();
    centreOverParent(this);

    // The figure the user has not typed follows as each key is typed, so
    // leaving a field, Enter and 确认 all find the same texts.
    m_figureFields[kFigureQuantity] = 编辑框_加油量;
    m_figureFields[kFigurePrice] = 编辑框_单价;
    m_figureFields[kFigureAmount] = 编辑框_总金额;
    for (int f = 0; f < kFigureCount; ++f)
        connect(m_figureFields[f], &QLineEdit::textEdited, this,
                [this, f](const QString &text) { figureEdited(RefuelFigure(f), text); });
    connect(按钮_确认或修改, &QPushButton::clicked, this, &RefuelWindow::confirmClicked);
    connect(按钮_取消, &QPushButton::clicked, this, &RefuelWindow::cancelClicked);

    fill(row);
}

void RefuelWindow::buildControls()
{
    label(this, QStringLiteral("日    期："), QRect(16, 18, 66, 20));
    日期框1 = make<QDateEdit>(this, u"日期框1", QRect(82, 16, 104, 24));
    日期框1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    日期框1->setCalendarPopup(true);
    日期框1->setDate(QDate::currentDate());  // a new record is most often today's fill

    label(this, QStringLiteral("燃油类型："), QRect(196, 18, 62, 20));
    组合框1 = make<QComboBox>(this, u"组合框1", QRect(258, 16, 108, 24));
    组合框1->setEditable(true);
    // The grades sold today first; the older ones stay for the records
    // that name them.
    组合框1->addItems(refuelFuelGrades());
    组合框1->setCurrentText(refuelFuelGrades().front());

    label(this, QStringLiteral("里 程 表："), QRect(16, 54, 66, 20));
    编辑框_里程表 = make<QLineEdit>(this, u"编辑框_里程表", QRect(82, 52, 80, 24));
    label(this, QStringLiteral("公里"), QRect(166, 54, 30, 20));
    label(this, QStringLiteral("加油量："), QRect(196, 54, 62, 20));
    编辑框_加油量 = make<QLineEdit>(this, u"编辑框_加油量", QRect(258, 52, 80, 24));
    label(this, QStringLiteral("升 "), QRect(342, 54, 24, 20));

    label(this, QStringLiteral("总 金 额："), QRect(16, 90, 66, 20));
    编辑框_总金额 = make<QLineEdit>(this, u"编辑框_总金额", QRect(82, 88, 80, 24));
    label(this, QStringLiteral("元"), QRect(166, 90, 30, 20));
    label(this, QStringLiteral("单  价："), QRect(196, 90, 62, 20));
    编辑框_单价 = make<QLineEdit>(this, u"编辑框_单价", QRect(258, 88, 70, 24));
    label(this, QStringLiteral("元/升"), QRect(332, 90, 40, 20));

    auto *noteBox = new QGroupBox(QStringLiteral("备 注"), this);
    noteBox->setGeometry(12, 122, 352, 132);
    编辑框_备注 = make<QPlainTextEdit>(noteBox, u"编辑框_备注", QRect(10, 22, 332, 100));

    编辑框_ID = make<QLineEdit>(this, u"编辑框_ID", QRect(0, 0, 10, 10));
    编辑框_ID->hide();

    按钮_确认或修改 = make<QPushButton>(this, u"按钮_确认或修改", QRect(84, 268, 88, 32));
    按钮_确认或修改->setText(m_mode == RefuelEntryMode::Add ? QStringLiteral("确认")
                                                            : QStringLiteral("修改"));
    按钮_确认或修改->setDefault(true);
    按钮_取消 = make<QPushButton>(this, u"按钮_取消", QRect(204, 268, 88, 32));
    按钮_取消->setText(QStringLiteral("取消"));
    QWidget *const order[] = {日期框1, 编辑框_里程表, 编辑框_总金额,   编辑框_单价, 编辑框_加油量,
                              组合框1, 编辑框_备注,   按钮_确认或修改, 按钮_取消};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void RefuelWindow::fill(int row)
{
    const RefuelListModel &list = m_log.model();
    if (m_mode == RefuelEntryMode::Add) {
        const int last = list.rowCount() - 1;
        if (last >= 0) {
            // The last fill's price is offered; it is no typed value, so a
            // typed amount and quantity replace it.
            m_figures.fill(kFigurePrice, list.cell(last, kRefuelPrice));
            组合框1->setCurrentText(list.cell(last, kRefuelGrade));
        }
        showFigures();
        return;
    }
    日期框1->setDate(refuelDateFromText(list.cell(row, kRefuelDate)));
    编辑框_里程表->setText(list.cell(row, kRefuelOdometer));
    m_figures.fill(kFigurePrice, list.cell(row, kRefuelPrice));
    m_figures.fill(kFigureAmount, list.cell(row, kRefuelAmount));
    m_figures.fill(kFigureQuantity, list.cell(row, kRefuelQuantity));
    showFigures();
    组合框1->setCurrentText(list.cell(row, kRefuelGrade));
    编辑框_备注->setPlainText(list.cell(row, kRefuelNote));
    编辑框_ID->setText(list.cell(row, kRefuelId));
}

void RefuelWindow::figureEdited(RefuelFigure figure, const QString &text)
{
    editRefuelFigure(m_figures, figure, text);
    showFigures();
}

void RefuelWindow::showFigures()
{
    // setText keeps the cursor only where the text is unchanged, so the
    // field being typed in is left alone.
    for (int f = 0; f < kFigureCount; ++f)
        if (m_figureFields[f]->text() != m_figures.text[f])
            m_figureFields[f]->setText(m_figures.text[f]);
}

void RefuelWindow::notify(const MessageBoxRequest &message)
{
    m_log.dialogs().showMessage(message);
}

std::optional<QVariantList> RefuelWindow::recordValues() const
{
    const auto odometer = refuelFieldNumber(编辑框_里程表->text());
    const auto price = refuelFieldNumber(编辑框_单价->text());
    const auto amount = refuelFieldNumber(编辑框_总金额->text());
    const auto quantity = refuelFieldNumber(编辑框_加油量->text());
    if (!odometer || !price || !amount || !quantity) return std::nullopt;
    return QVariantList{日期框1->date(), *odometer, 组合框1->currentText(),    *price,
                        *amount,         *quantity, 编辑框_备注->toPlainText()};
}

void RefuelWindow::confirmClicked()
{
    const QString folder = m_log.files().programFolder;
    Database db;
    // OK goes on: the statement then fails and says so.
    if (!db.openMdb(databasePath(folder), databasePassword(folder)) &&
        !m_log.reportDamagedDatabase())
        return;

    // Checked against the newest record, then against the records of other
    // days; a changed record against the others only (it cannot contradict
    // itself).
    const RefuelListModel &list = m_log.model();
    const int count = list.rowCount();
    const auto isOther = [&](int row) {
        return m_mode == RefuelEntryMode::Add || list.cell(row, kRefuelId) != 编辑框_ID->text();
    };
    int newest = count - 1;
    if (newest >= 0 && !isOther(newest)) --newest;
    std::vector<RefuelNeighbour> others;
    for (int row = 0; row < count; ++row)
        if (isOther(row))
            others.push_back({list.cell(row, kRefuelDate), list.cell(row, kRefuelOdometer)});
    const RefuelEntry entry{日期框1->date(), 编辑框_里程表->text(), 编辑框_单价->text(),
                            编辑框_加油量->text(), 编辑框_总金额->text()};
    std::optional<MessageBoxRequest> problem = refuelEntryProblem(
        m_mode, entry, {list.cell(newest, kRefuelDate), list.cell(newest, kRefuelOdometer)});
    if (!problem) problem = refuelOrderProblem(m_mode, entry, others);
    if (problem) {
        db.close();
        notify(*problem);
        return;
    }
    if (m_mode == RefuelEntryMode::Add)
        addRecord(db);
    else
        changeRecord(db);
}

void RefuelWindow::addRecord(Database &db)
{
    const std::optional<QVariantList> values = recordValues();
    const bool added =
        values && db.execute(QStringLiteral("insert into 加油记录 (日期, 里程表, 燃油类型, 单价, "
                                            "总金额, 加油量, 备注) values (?, ?, ?, ?, ?, ?, ?)"),
                             *values);
    db.close();
    if (!added) {
        notify(messageBox(Msg::AddFailed));
        return;
    }
    m_log.loadRefuelLog();
    // The next fill starts from this one's price, offered as on opening.
    编辑框_里程表->clear();
    const QString price = m_figures.text[kFigurePrice];
    m_figures = {};
    m_figures.fill(kFigurePrice, price);
    showFigures();
    const MessageAnswer more = m_log.dialogs().showMessage(messageBox(Msg::RecordAdded));
    if (more != MessageAnswer::Yes) accept();
}

void RefuelWindow::changeRecord(Database &db)
{
    const MessageAnswer sure = m_log.dialogs().showMessage(messageBox(Msg::ConfirmChange));
    if (sure == MessageAnswer::Yes) {
        std::optional<QVariantList> values = recordValues();
        bool changed = false;
        if (values) {
            values->append(编辑框_ID->text().toLongLong());
            changed =
                db.execute(QStringLiteral("update 加油记录 set 日期 = ?, 里程表 = ?, 燃油类型 = ?, "
                                          "单价 = ?, 总金额 = ?, 加油量 = ?, 备注 = ? "
                                          "where ID = ?"),
                           *values);
        }
        db.close();
        if (changed) {
            notify(messageBox(Msg::Changed));
            m_log.loadRefuelLog();
        } else {
            notify(messageBox(Msg::ChangeFailed));
        }
    }
    accept();
}

void RefuelWindow::cancelClicked()
{
    if (!编辑框_加油量->text().isEmpty()) {
        const MessageAnswer answer =
            m_log.dialogs().showMessage(messageBox(Msg::ConfirmDiscardRecord));
        if (answer != MessageAnswer::Ok) return;
    }
    reject();
}
