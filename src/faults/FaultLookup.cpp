#include "faults/FaultLookup.h"

#include "common/UserOptions.h"
#include "components/Database.h"
#include "components/DatabaseMessages.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/SoundPlayer.h"
#include "components/WaitCursor.h"
#include "faults/FaultHistory.h"
#include "faults/FiveDigitCodes.h"
#include "faults/ObdDatabase.h"
#include "frame/FaultCodeField.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <optional>

namespace {

const QString kCodeColumn = QStringLiteral("故障代码");
const QString kMeaningColumn = QStringLiteral("故障含义");

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// True when @p text is the decimal text of its own integer value: all
/// digits and no leading zero.
bool isPlainNumber(const QString &text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c)) return false;
    }
    return !text.isEmpty() && (text.size() == 1 || text.front() != u'0');
}

void appendRow(QStandardItemModel *model, const QString &codeText, const QString &meaningText)
{
    auto *code = new QStandardItem(codeText);
    auto *meaning = new QStandardItem(meaningText);
    code->setEditable(false);
    meaning->setEditable(false);
    model->appendRow({code, meaning});
}

/// The meaning column of the row for a five-digit code that stands for
/// generic code @p generic: which code it is and its meaning from the generic
/// table; nothing when the generic table cannot be read.
std::optional<QString> genericCodeText(Database &db, const QString &generic)
{
    const QString genericTable = faultCodeTableNames().back();
    const std::optional<QString> meaning = meaningInTable(db, genericTable, generic);
    if (!meaning) return std::nullopt;
    if (meaning->isEmpty())
        return QStringLiteral("即通用故障码%1，%2中没有它的含义").arg(generic, genericTable);
    return QStringLiteral("即通用故障码%1：%2").arg(generic, *meaning);
}

/// The meaning column of the row for a five-digit code that stands for the
/// maker's code @p maker: which code it is and the meaning that the table's
/// own row for @p query gives, found among the listed @p codes.
QString makerCodeText(const QString &maker, const QString &query, const QStringList &codes,
                      const QStringList &meanings, const QString &table)
{
    const qsizetype row = codes.indexOf(query);
    if (row < 0) return QStringLiteral("即厂家故障码%1，%2中没有它的含义").arg(maker, table);
    return QStringLiteral("即厂家故障码%1：%2").arg(maker, meanings[row]);
}

}  // namespace

FaultLookup::FaultLookup(const ProgramFiles &files, const UserOptions &options,
                         DialogService &dialogs, SoundPlayer &sound,
                         const FaultLookupControls &controls, std::function<void()> endProgram,
                         QObject *parent)
    : QObject(parent),
      m_files(files),
      m_options(options),
      m_dialogs(dialogs),
      m_sound(sound),
      m_queryBox(controls.queryBox),
      m_tableChoice(controls.tableChoice),
      m_grid(controls.grid),
      m_endProgram(std::move(endProgram)),
      m_model(new QStandardItemModel(0, 2, this))
{
    // Before the first lookup the grid shows the two headers and no rows.
    m_model->setHorizontalHeaderLabels({kCodeColumn, kMeaningColumn});
    m_grid->setModel(m_model);
    m_grid->setColumnWidth(0, 90);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_queryBox->installEventFilter(this);
}

void FaultLookup::lookUpFaultCode()
{
    // The code tables are read where the program's files are installed, so
    // an update brings its new codes; the user's database keeps the log.
    const QString folder = m_files.shipped();
    Database db;
    // OK goes on; without a database the grid keeps what it shows.
    if (!db.openMdb(databasePath(folder), databasePassword(folder)) &&
        !reportUnreadableDatabase(db.lastFault()))
        return;

    WaitCursor wait;
    const QString text = m_queryBox->text();
    // The table name is spliced into the statement, so it is taken only from
    // the known tables; the query text is always a bound parameter.
    const QString table = m_tableChoice->currentText();
    if (!db.isOpen() || !faultCodeTableNames().contains(table)) return;

    QString select = QStringLiteral("SELECT DISTINCT 故障代码, 故障含义 FROM \"%1\"").arg(table);
    QVariantList parameters;
    if (text.contains(QChar(u'\0'))) {
        // No code holds a NUL, and the database would read the pattern only
        // up to it (matching every code): nothing matches.
        select += QStringLiteral(" WHERE 0");
    } else if (!text.isEmpty()) {
        // The text is looked for as it stands: LIKE's own pattern
        // characters in it are escaped.
        select += QStringLiteral(" WHERE 故障代码 LIKE ? ESCAPE '\\'");
        QString literal = text;
        literal.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        parameters.append(u'%' + literal + u'%');
    }
    // A table that cannot be read is damage, not "no such code"; the grid
    // keeps what it shows.
    const auto damaged = [&] {
        const DatabaseFault fault = db.lastFault();
        db.close();
        wait.restore();
        reportUnreadableDatabase(fault);
    };
    const int set = db.query(select, parameters);
    if (set < 0) return damaged();

    QStringList codes, meanings;
    for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
        codes.append(db.readField(set, kCodeColumn).toString());
        meanings.append(db.readField(set, kMeaningColumn).toString());
    }
    // The five-digit table keeps no copy of the generic codes its codes
    // 16384-17383 stand for: one more row shows the generic code's meaning.
    // Its codes 17408-18407 are the maker's P1 codes: one more row names it.
    if (table == faultCodeTableNames().front()) {
        const QString obd = obdCodeToAdd(text, codes);
        if (obd.startsWith(u"P0")) {
            const std::optional<QString> meaning = genericCodeText(db, obd);
            if (!meaning) return damaged();
            codes.append(text);
            meanings.append(*meaning);
        } else if (!obd.isEmpty()) {
            meanings.append(makerCodeText(obd, text, codes, meanings, table));
            codes.append(text);
        }
    }
    db.close();

    m_model->removeRows(0, m_model->rowCount());
    for (qsizetype row = 0; row < codes.size(); ++row)
        appendRow(m_model, codes[row], meanings[row]);
    // An empty grid alone looks like a failure: say that nothing matched.
    if (m_model->rowCount() == 0) {
        m_dialogs.showMessage(messageBox(Msg::FaultNotFound, {table, text}));
    }
}

void FaultLookup::showVehicleCodes(const QStringList &stored, const QStringList &pending,
                                   const QString &vin)
{
    const QString folder = m_files.shipped();
    Database db;
    if (!db.openMdb(databasePath(folder), databasePassword(folder)) &&
        !reportUnreadableDatabase(db.lastFault()))
        return;
    const QString table = faultCodeTableNames().back();
    // A code the table does not hold, or a table that cannot be read, still
    // lists the code: the car reported it.
    const auto meaningOf = [&](const QString &code) {
        const std::optional<QString> meaning =
            db.isOpen() ? meaningInTable(db, table, code) : std::nullopt;
        if (meaning && !meaning->isEmpty()) return *meaning;
        return QStringLiteral("（%1中没有此码的含义）").arg(table);
    };
    QStringList codes, meanings;
    for (const QString &code : stored) {
        codes.append(code);
        meanings.append(meaningOf(code));
    }
    for (const QString &code : pending) {
        codes.append(code);
        meanings.append(QStringLiteral("（待定）") + meaningOf(code));
    }
    db.close();

    m_model->removeRows(0, m_model->rowCount());
    if (!vin.isEmpty()) appendRow(m_model, QStringLiteral("车辆识别号"), vin);
    for (qsizetype row = 0; row < codes.size(); ++row)
        appendRow(m_model, codes[row], meanings[row]);
    if (codes.isEmpty())
        appendRow(m_model, QStringLiteral("无"), QStringLiteral("车辆没有报告存储或待定的故障码"));
}

bool FaultLookup::reportUnreadableDatabase(DatabaseFault fault)
{
    if (fault == DatabaseFault::Locked) {
        m_dialogs.showMessage(lockedDatabaseMessage());
        return true;
    }
    const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::FaultDatabaseDamaged));
    if (answer != MessageAnswer::Cancel) return true;
    if (m_endProgram) m_endProgram();
    return false;
}

void FaultLookup::faultCodeArrived(const QString &code)
{
    if (!isArrivingFaultCode(code)) return;
    if (isPlainNumber(code)) {
        m_queryBox->setText(code);
    } else if (isStandardTroubleCode(code.toStdString())) {
        // An adapter's code is looked up in the generic table, ready to query.
        m_queryBox->setText(code);
        m_tableChoice->setCurrentText(faultCodeTableNames().back());
    }
    if (m_options.faultSoundEnabled())
        m_sound.play(m_files.shipped() + QStringLiteral("/media.wav"));
}

bool FaultLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_queryBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lookUpFaultCode();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
