#include "faults/FaultHistoryView.h"

#include "components/Database.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "faults/FaultHistoryModel.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeView>

namespace {

const QString kTitle = QStringLiteral("故障历史记录（最新的在前）：");

/// The title when the history cannot be read: why, and whether arrivals
/// wait to be written.
QString unreadableTitle(DatabaseFault fault, bool pending)
{
    QString title = fault == DatabaseFault::Locked
                        ? QStringLiteral("故障历史记录（数据库正被另一个程序占用，无法读取")
                        : QStringLiteral("故障历史记录（数据库无法打开或已损坏，无法读取");
    if (pending) title += QStringLiteral("；新的故障码暂未保存");
    return title + QStringLiteral("）：");
}

}  // namespace

FaultHistoryView::FaultHistoryView(const ProgramFiles &files, DialogService &dialogs, QLabel *title,
                                   QTreeView *list, QPushButton *clearButton,
                                   std::function<double()> odometer, QObject *parent)
    : QObject(parent),
      m_files(files),
      m_dialogs(dialogs),
      m_title(title),
      m_list(list),
      m_odometer(std::move(odometer)),
      m_model(new FaultHistoryModel(this))
{
    QAbstractItemModel *oldModel = m_list->model();
    m_list->setModel(m_model);
    if (oldModel && oldModel->parent() == m_list) delete oldModel;
    m_list->setUniformRowHeights(true);
    m_list->setColumnWidth(0, 140);
    m_list->setColumnWidth(1, 70);
    m_list->setColumnWidth(2, 70);
    m_title->setText(kTitle);
    m_model->setOlderReader([this] { readOlder(); });

    // Opening the keyed database costs a key derivation: arrivals are
    // written together at most once a second, not once per code.
    m_flush.setSingleShot(true);
    m_flush.setInterval(1000);
    connect(&m_flush, &QTimer::timeout, this, &FaultHistoryView::flushArrivals);
    connect(clearButton, &QPushButton::clicked, this, &FaultHistoryView::clearHistory);
}

void FaultHistoryView::faultCodeArrived(const QString &code, const QDateTime &time)
{
    if (!m_appearances.fieldChanged(code, time)) return;
    m_pending.push_back({time, code, m_odometer ? m_odometer() : 0.0, QString()});
    if (!m_flush.isActive()) m_flush.start();
}

FaultHistoryView::~FaultHistoryView()
{
    // Codes that arrived in the last second before the program ends are
    // kept too. The window's controls may be gone already: only the
    // database is touched.
    if (m_pending.empty()) return;
    lookUpShippedMeanings();
    Database db;
    const QString folder = m_files.programFolder;
    if (db.openMdb(databasePath(folder), databasePassword(folder)))
        storeFaultArrivals(db, m_pending);
}

void FaultHistoryView::lookUpShippedMeanings()
{
    // Installed, the code tables are the shipped database's, which an update
    // renews; the user's own database keeps the history. Where both are one
    // file, the meanings are looked up as they are stored.
    const QString folder = m_files.shipped();
    if (folder == m_files.programFolder) return;
    Database codes;
    if (!codes.openMdb(databasePath(folder), databasePassword(folder))) return;
    for (FaultArrival &arrival : m_pending) {
        if (arrival.meaning.isEmpty()) arrival.meaning = faultCodeMeaning(codes, arrival.code);
    }
}

bool FaultHistoryView::open(Database &db)
{
    const QString folder = m_files.programFolder;
    if (db.openMdb(databasePath(folder), databasePassword(folder))) return true;
    setTitle(db.lastFault());
    return false;
}

bool FaultHistoryView::readNewest(Database &db)
{
    // One entry more than a page tells whether older ones remain.
    auto newest = readFaultHistory(db, 0, FaultHistoryModel::kPage + 1);
    if (!newest) return false;
    const bool hasOlder = newest->size() > size_t(FaultHistoryModel::kPage);
    if (hasOlder) newest->pop_back();
    m_model->showNewest(std::move(*newest), hasOlder);
    return true;
}

void FaultHistoryView::flushArrivals()
{
    m_flush.stop();
    lookUpShippedMeanings();
    Database db;
    if (!open(db)) return;
    DatabaseFault fault = DatabaseFault::None;
    if (auto stored = storeFaultArrivals(db, m_pending, &fault)) {
        m_pending.clear();
        // What was written goes on top of the list; the table is read only
        // when the list has not been filled yet.
        if (m_model->isLoaded())
            m_model->addArrivals(*stored);
        else if (!readNewest(db))
            fault = db.lastFault();
    }
    setTitle(fault);
}

void FaultHistoryView::showHistory()
{
    if (!m_pending.empty()) {
        flushArrivals();
        // Not written: the title says why, and what the list shows stays.
        if (!m_pending.empty()) return;
    }
    Database db;
    if (!open(db)) return;
    setTitle(readNewest(db) ? DatabaseFault::None : db.lastFault());
}

void FaultHistoryView::readOlder()
{
    Database db;
    std::optional<std::vector<FaultArrival>> older;
    if (open(db)) older = readFaultHistory(db, m_model->oldestKey(), FaultHistoryModel::kPage + 1);
    if (!older) {
        // The list asks again at every scroll: it stops asking until the
        // history is shown anew.
        m_model->stopFetching();
        if (db.isOpen()) setTitle(db.lastFault());
        return;
    }
    const bool hasOlder = older->size() > size_t(FaultHistoryModel::kPage);
    if (hasOlder) older->pop_back();
    m_model->appendOlder(*older, hasOlder);
}

void FaultHistoryView::clearHistory()
{
    const MessageAnswer sure = m_dialogs.showMessage(messageBox(Msg::ConfirmClearFaultHistory));
    if (sure != MessageAnswer::Yes) return;

    Database db;
    const QString folder = m_files.programFolder;
    if (!db.openMdb(databasePath(folder), databasePassword(folder)) || !clearFaultHistory(db)) {
        m_dialogs.showMessage(messageBox(Msg::ClearFaultHistoryFailed));
        return;
    }
    // Codes that arrived but were not written yet belong to the cleared
    // history too.
    m_pending.clear();
    m_model->showNewest({}, false);
    setTitle(DatabaseFault::None);
}

void FaultHistoryView::setTitle(DatabaseFault fault)
{
    m_title->setText(fault == DatabaseFault::None ? kTitle
                                                  : unreadableTitle(fault, !m_pending.empty()));
}
