// The refuelling log with 10,000 records (a fill every day for 27 years):
// loading it from the database into the list with its statistics, and
// exporting the list into a workbook.
#include "BenchMain.h"
#include "common/ProgramFiles.h"
#include "components/Database.h"
#include "components/DialogService.h"
#include "faults/ObdDatabase.h"
#include "refuel/RefuelListModel.h"
#include "refuel/RefuelLog.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRecords = 10000;

class SilentDialogs : public DialogService {
public:
    MessageAnswer showMessage(const MessageBoxRequest &) override { return MessageAnswer::Ok; }
    std::optional<QString> chooseFile(const FileDialogRequest &) override { return {}; }
};

// A program folder whose OBD.db holds kRecords fills, and the refuelling
// page's controls.
struct Fixture {
    QTemporaryDir folder;
    ProgramFiles files;
    SilentDialogs dialogs;
    QWidget page;
    QLabel labels[6];
    QPushButton buttons[3];
    QTreeView *list = new QTreeView(&page);
    std::unique_ptr<RefuelLog> log;

    bool build()
    {
        files.programFolder = folder.path();
        const QString path = databasePath(folder.path());
        if (!buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"), path, QString()))
            return false;
        Database db;
        if (!db.openMdb(path, QString())) return false;
        db.execute(QStringLiteral("begin"));
        const QDate first(1998, 1, 1);
        for (int i = 0; i < kRecords; ++i) {
            const double quantity = 30 + i % 17;
            const double price = 5 + (i % 40) * 0.05;
            if (!db.execute(
                    QStringLiteral("insert into 加油记录 (日期, 里程表, 加油量, 单价, 总金额, "
                                   "燃油类型, 备注) values (?, ?, ?, ?, ?, ?, ?)"),
                    {first.addDays(i), 1000 + i * 412.5, quantity, price, quantity * price,
                     QStringLiteral("93#无铅汽油"),
                     i % 3 ? QString() : QStringLiteral("高速 %1").arg(i)}))
                return false;
        }
        db.execute(QStringLiteral("commit"));
        db.close();
        log = std::make_unique<RefuelLog>(
            files, dialogs,
            RefuelLogControls{list, &buttons[0], &buttons[1], &buttons[2], &labels[0], &labels[1],
                              &labels[2], &labels[3], &labels[4], &labels[5]});
        log->setDocumentOpener([](const QString &) { return true; });
        return true;
    }
};

// Made on first use, dropped before the application ends (its widgets need it).
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture) {
        g_fixture = std::make_unique<Fixture>();
        if (!g_fixture->build()) std::abort();
    }
    return *g_fixture;
}

void BM_LoadRefuelLog(benchmark::State &bs)
{
    Fixture &f = fixture();
    for (auto _ : bs) f.log->loadRefuelLog();
    if (f.log->recordCount() != kRecords) bs.SkipWithError("not every record was loaded");
    bs.counters["records"] = f.log->recordCount();
    bs.counters["goal_ms"] = 200;
}
BENCHMARK(BM_LoadRefuelLog)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ExportRefuelLogToWorkbook(benchmark::State &bs)
{
    Fixture &f = fixture();
    f.log->loadRefuelLog();
    for (auto _ : bs) f.log->exportRefuelLogToExcel();
    const QStringList books =
        QDir(f.folder.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    if (books.isEmpty()) {
        bs.SkipWithError("no workbook was written");
        return;
    }
    bs.counters["workbook_kB"] =
        double(QFileInfo(QDir(f.folder.path()).filePath(books[0])).size()) / 1024.0;
    bs.counters["goal_ms"] = 1000;
}
BENCHMARK(BM_ExportRefuelLogToWorkbook)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv, [] { g_fixture.reset(); });
}
