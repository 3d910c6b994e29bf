// The fault history while faults arrive at the trip computer's real rate
// (about two new codes a second, written together once a second), over a
// history table of 1,000 and of 200,000 rows. What one arrival costs must
// not depend on the table's length.
#include "BenchMain.h"
#include "common/ProgramFiles.h"
#include "components/Database.h"
#include "components/DialogService.h"
#include "faults/FaultHistory.h"
#include "faults/FaultHistoryView.h"
#include "faults/ObdDatabase.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int kArrivalsPerFlush = 2;
const QString kKey = QStringLiteral("bench-key");

class SilentDialogs : public DialogService {
public:
    MessageAnswer showMessage(const MessageBoxRequest &) override { return MessageAnswer::Ok; }
    std::optional<QString> chooseFile(const FileDialogRequest &) override { return {}; }
};

// A program folder whose keyed OBD.db holds @p rows history entries, and
// the fault page's history controls.
struct Fixture {
    QTemporaryDir folder;
    ProgramFiles files;
    SilentDialogs dialogs;
    QWidget page;
    QLabel *title = new QLabel(&page);
    QTreeView *list = new QTreeView(&page);
    QPushButton *clear = new QPushButton(&page);
    std::unique_ptr<FaultHistoryView> view;
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(8, 0));

    bool build(int rows)
    {
        files.programFolder = folder.path();
        QFile ini(folder.filePath(QStringLiteral("database.ini")));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[database]\npassword=" + kKey.toUtf8() + "\n") < 0)
            return false;
        ini.close();
        const QString path = databasePath(folder.path());
        if (!buildObdDatabase(QStringLiteral(ORDAVIA_DATA_DIR "/db"), path, kKey)) return false;
        Database db;
        if (!db.openMdb(path, kKey) || !ensureFaultHistoryTable(db)) return false;
        // One statement fills the table: a code and a meaning per row.
        if (!db.execute(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                               "WHERE i < ?) INSERT INTO \"故障历史记录\" (日期时间, 故障代码, "
                               "里程表, 故障含义) SELECT '2025-01-01 08:00:00', "
                               "printf('%04d', 1000 + i % 9000), i * 0.1, '节气门电位计' FROM n"),
                {rows}))
            return false;
        db.close();
        view = std::make_unique<FaultHistoryView>(files, dialogs, title, list, clear,
                                                  [] { return 123.4; });
        view->showHistory();
        return true;
    }
};

std::map<int, std::unique_ptr<Fixture>> g_fixtures;

Fixture &fixture(int rows)
{
    auto &f = g_fixtures[rows];
    if (!f) {
        f = std::make_unique<Fixture>();
        if (!f->build(rows)) std::abort();
    }
    return *f;
}

// One second of the live run: two codes arrive (each a new fault, the worst
// case: every one is written), then the history writes them and shows them.
void BM_FaultArrivalsAtRealRate(benchmark::State &bs)
{
    Fixture &f = fixture(int(bs.range(0)));
    int code = 0;
    double cpu = 0, wall = 0;
    for (auto _ : bs) {
        const double cpu0 = bench::threadCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        for (int k = 0; k < kArrivalsPerFlush; ++k) {
            f.clock = f.clock.addMSecs(500);
            f.view->faultCodeArrived(QString::number(1000 + code++ % 9000), f.clock);
        }
        f.view->flushArrivals();
        wall += timer.nsecsElapsed() / 1e9;
        cpu += bench::threadCpuSeconds() - cpu0;
    }
    const double arrivals = double(bs.iterations()) * kArrivalsPerFlush;
    bs.counters["table_rows"] = double(bs.range(0));
    bs.counters["cpu_ms_per_arrival"] = cpu * 1000 / arrivals;
    bs.counters["wall_ms_per_arrival"] = wall * 1000 / arrivals;
    bs.counters["rows_on_screen"] = f.list->model()->rowCount();
    bs.counters["goal_cpu_ms"] = 20;
}
BENCHMARK(BM_FaultArrivalsAtRealRate)
    ->Arg(1000)
    ->Arg(200000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    return bench::runWithApplication(argc, argv, [] { g_fixtures.clear(); });
}
