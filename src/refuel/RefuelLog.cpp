#include "refuel/RefuelLog.h"

#include "common/FileNames.h"
#include "components/Database.h"
#include "components/DatabaseMessages.h"
#include "components/DialogService.h"
#include "components/ExportReport.h"
#include "components/MessageCatalogue.h"
#include "components/SpreadsheetExport.h"
#include "components/plot/DatedChart.h"
#include "refuel/RefuelEconomy.h"
#include "refuel/RefuelListModel.h"
#include "refuel/RefuelWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeView>
#include <QUrl>

RefuelLog::RefuelLog(const ProgramFiles &files, DialogService &dialogs,
                     const RefuelLogControls &controls, QObject *parent)
    : QObject(parent), m_files(files), m_dialogs(dialogs), m_c(controls)
{
    m_model = new RefuelListModel(this);
    m_endProgram = [] { QCoreApplication::exit(0); };
    m_openDocument = [](const QString &path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    m_runWindow = [](RefuelWindow &window) { window.exec(); };

    // The list shows this log's model; the one it was built with goes.
    QAbstractItemModel *oldModel = m_c.list->model();
    QItemSelectionModel *oldSelection = m_c.list->selectionModel();
    m_c.list->setModel(m_model);
    delete oldSelection;
    if (oldModel && oldModel->parent() == m_c.list) delete oldModel;
    m_c.list->setColumnWidth(kRefuelId, 0);
    m_c.list->header()->hideSection(kRefuelId);

    // The chart follows the list: every reload (after an add, a change or a
    // delete too) resets the model.
    if (m_c.economyChart) {
        connect(m_model, &QAbstractItemModel::modelReset, this, &RefuelLog::showEconomy);
        showEconomy();
    }
}

void RefuelLog::showEconomy()
{
    const RefuelEconomy economy = computeRefuelEconomy(m_model->rows());
    const auto series = [](const std::vector<EconomyPoint> &points, const QString &name,
                           const QString &unit, const QColor &colour) {
        DatedChart::Series s{name, unit, colour, {}};
        s.points.reserve(points.size());
        for (const EconomyPoint &p : points)
            s.points.push_back({DatedChart::dayTime(p.date), p.value});
        return s;
    };
    m_c.economyChart->setSeries(
        series(economy.consumption, QStringLiteral("油耗"), QStringLiteral("升/百公里"),
               QColor(200, 40, 40)),
        series(economy.price, QStringLiteral("油价"), QStringLiteral("元/升"), QColor(30, 90, 200)),
        QStringLiteral("至少两次加油记录后显示油耗曲线"));
}

RefuelLog::~RefuelLog() = default;

void RefuelLog::connectControls()
{
    connect(m_c.addButton, &QPushButton::clicked, this, &RefuelLog::addRecord);
    connect(m_c.changeButton, &QPushButton::clicked, this, &RefuelLog::changeSelectedRecord);
    connect(m_c.deleteButton, &QPushButton::clicked, this, &RefuelLog::deleteSelectedRecord);
    connect(m_c.list, &QTreeView::doubleClicked, this, &RefuelLog::changeSelectedRecord);
}

void RefuelLog::loadRefuelLog()
{
    // A database that cannot be read (missing, damaged, or locked by another
    // program) is said so, never shown as an empty log: what the list and
    // the labels show stays.
    Database db;
    int set = -1;
    if (db.openMdb(databasePath(m_files.programFolder), databasePassword(m_files.programFolder))) {
        // Equal dates keep the order in which the records were added.
        set = db.query(QStringLiteral("select * from 加油记录 order by 日期, ID"));
    }
    if (set < 0) {
        const DatabaseFault fault = db.lastFault();
        db.close();
        if (fault == DatabaseFault::Locked)
            m_dialogs.showMessage(lockedDatabaseMessage());
        else
            reportDamagedDatabase();
        return;
    }
    std::vector<RefuelRow> rows;
    static const char *const kColumns[kRefuelColumnCount] = {
        "ID", "日期", "里程表", nullptr, "加油量", "单价", "总金额", "燃油类型", "备注"};
    QString names[kRefuelColumnCount];
    for (int c = 0; c < kRefuelColumnCount; ++c)
        if (kColumns[c]) names[c] = QString::fromUtf8(kColumns[c]);
    for (db.moveFirst(set); !db.isPastLast(set); db.moveNext(set)) {
        RefuelRow row;
        for (int c = 0; c < kRefuelColumnCount; ++c)
            if (!names[c].isEmpty()) row[c] = refuelCellText(c, db.readField(set, names[c]));
        rows.push_back(std::move(row));
    }
    db.close();

    deriveRefuelDistances(rows);
    const RefuelStatistics statistics = computeRefuelStatistics(rows);
    m_model->setRows(std::move(rows));

    m_c.totalDistance->setText(statistics.totalDistance);
    m_c.totalFuel->setText(statistics.totalFuel);
    m_c.totalCost->setText(statistics.totalCost);
    m_c.averagePrice->setText(statistics.averagePrice);
    m_c.averageConsumption->setText(statistics.averageConsumption);
    m_c.averageCostPerKm->setText(statistics.averageCostPerKm);
}

int RefuelLog::recordCount() const
{
    return m_model->rowCount();
}

int RefuelLog::selectedRow() const
{
    const QItemSelectionModel *selection = m_c.list->selectionModel();
    if (!selection) return -1;
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void RefuelLog::endProgram()
{
    if (m_endProgram) m_endProgram();
}

bool RefuelLog::reportDamagedDatabase()
{
    const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::FaultDatabaseDamaged));
    if (answer != MessageAnswer::Cancel) return true;
    endProgram();
    return false;
}

void RefuelLog::deleteSelectedRecord()
{
    const int row = selectedRow();
    if (row < 0) return;
    const MessageAnswer sure = m_dialogs.showMessage(messageBox(Msg::ConfirmDelete));
    if (sure != MessageAnswer::Yes) return;

    Database db;
    if (db.openMdb(databasePath(m_files.programFolder), databasePassword(m_files.programFolder))) {
        const QString id = m_model->cell(row, kRefuelId);
        if (!db.execute(QStringLiteral("delete from 加油记录 where ID = ?"), {id.toLongLong()}))
            m_dialogs.showMessage(db.lastFault() == DatabaseFault::Locked
                                      ? lockedDatabaseMessage()
                                      : messageBox(Msg::DeleteFailed, {id}));
        db.close();
    } else if (db.lastFault() == DatabaseFault::Locked) {
        // Another program holds the file: nothing is damaged, nothing deleted.
        m_dialogs.showMessage(lockedDatabaseMessage());
        return;
    } else {
        const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::RefuelDatabaseDamaged));
        if (answer == MessageAnswer::Cancel) {
            endProgram();
            return;
        }
    }
    loadRefuelLog();
}

void RefuelLog::addRecord()
{
    m_c.addButton->setEnabled(false);
    openWindow(RefuelEntryMode::Add, -1);
}

void RefuelLog::changeSelectedRecord()
{
    const int row = selectedRow();
    if (row < 0) {
        m_dialogs.showMessage(messageBox(Msg::NothingSelectedToChange));
        return;
    }
    m_c.changeButton->setEnabled(false);
    openWindow(RefuelEntryMode::Change, row);
}

void RefuelLog::openWindow(RefuelEntryMode mode, int row)
{
    {
        RefuelWindow window(*this, mode, row, m_c.list->window());
        m_runWindow(window);
    }
    m_c.addButton->setEnabled(true);
    m_c.changeButton->setEnabled(true);
}

void RefuelLog::exportRefuelLogToText()
{
    if (recordCount() <= 0) {
        m_dialogs.showMessage(messageBox(Msg::NoRefuelRecords));
        return;
    }
    const std::optional<QString> path = m_dialogs.chooseFile(
        {FileDialogMode::Save, QStringLiteral("导出加油记录"), QStringLiteral("文本文件|*.txt"),
         m_files.programFolder, nowText() + QStringLiteral(".txt"), QStringLiteral("txt")});
    if (!path) return;

    // Written beside the target and put in its place only when whole: a
    // failed export leaves an earlier file of that name as it was.
    const QByteArray bytes = refuelTextFile(m_model->rows());
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        m_dialogs.showMessage(messageBox(Msg::TextExportFailed, {QDir::toNativeSeparators(*path)}));
        return;
    }
    reportExportedFile(m_dialogs, Msg::TextExported, QString(), *path, m_openDocument);
}

void RefuelLog::exportRefuelLogToExcel()
{
    if (recordCount() <= 0) {
        m_dialogs.showMessage(messageBox(Msg::NoRefuelRecords));
        return;
    }
    SpreadsheetExportRequest request;
    request.caption = QStringLiteral("Ordavia之加油记录表");
    request.lastColumn = QLatin1Char('H');
    request.title = QStringLiteral("加油记录表");
    request.headings = refuelListHeadings().mid(kRefuelDate);
    request.cellText = modelCellText(*m_model, kRefuelDate);
    request.rowCount = recordCount();
    request.columnStyles = refuelSheetColumns(m_model->rows());
    // Kept in the program folder beside the user's other data, named by the
    // moment of the export.
    const QString path = unusedFilePath(
        m_files.programFolder, QStringLiteral("加油记录表") + nowText(), QStringLiteral(".xlsx"));
    exportToSpreadsheet(request, path, m_dialogs, m_openDocument);
}
