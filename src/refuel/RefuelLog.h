#pragma once

#include "common/ProgramFiles.h"
#include "refuel/RefuelRecords.h"

#include <QObject>

#include <functional>

class DatedChart;
class DialogService;
class QLabel;
class QPushButton;
class QTreeView;
class RefuelListModel;
class RefuelWindow;

/// The main window's controls that the refuelling log drives.
struct RefuelLogControls {
    QTreeView *list = nullptr;             ///< 超级列表框1
    QPushButton *addButton = nullptr;      ///< 按钮_增加加油记录
    QPushButton *changeButton = nullptr;   ///< 按钮_修改加油记录
    QPushButton *deleteButton = nullptr;   ///< 按钮_删除加油记录
    QLabel *totalDistance = nullptr;       ///< 标签_总里程
    QLabel *totalFuel = nullptr;           ///< 标签_总耗油量
    QLabel *totalCost = nullptr;           ///< 标签_总油费
    QLabel *averageCostPerKm = nullptr;    ///< 标签_平均油费
    QLabel *averageConsumption = nullptr;  ///< 标签_平均油耗
    QLabel *averagePrice = nullptr;        ///< 标签_平均油价
    DatedChart *economyChart = nullptr;    ///< 图表_加油油耗, beside the list (optional)
};

/// The refuelling log: loads the table 加油记录 into the list with its six
/// statistics, deletes a record, opens the entry window to add or change one,
/// and exports the list as text or as a workbook. The list shows a model of
/// its own, which replaces the one the list was built with.
class RefuelLog : public QObject {
    Q_OBJECT

public:
    RefuelLog(const ProgramFiles &files, DialogService &dialogs, const RefuelLogControls &controls,
              QObject *parent = nullptr);
    ~RefuelLog() override;

    /// Connects the add, change and delete buttons and the list's double
    /// click (= change) to their routines.
    void connectControls();

    /// Empties the list and fills it again from the database, with the
    /// statistics. A database that cannot be read leaves the list and the
    /// labels as they were and says so: another program's lock as such, a
    /// missing or damaged file as damage.
    void loadRefuelLog();
    /// Asks, then deletes the selected record and reloads the log.
    void deleteSelectedRecord();
    /// Opens the entry window for a new record.
    void addRecord();
    /// Opens the entry window for the selected record; tells the user when
    /// no row is selected.
    void changeSelectedRecord();
    /// Writes the list into a text file chosen by the user.
    void exportRefuelLogToText();
    /// Writes the list into a new workbook in the program folder and opens
    /// it with the system's spreadsheet program.
    void exportRefuelLogToExcel();

    const RefuelListModel &model() const { return *m_model; }
    /// The records the list holds (none before the first load).
    int recordCount() const;
    const ProgramFiles &files() const { return m_files; }
    DialogService &dialogs() { return m_dialogs; }
    /// The row selected in the list; -1 when none is.
    int selectedRow() const;

    /// Ends the program at once (a damaged database, answered with Cancel).
    void endProgram();
    /// Tells the user that OBD.db is damaged, offering to end the program;
    /// false when the answer ended it.
    bool reportDamagedDatabase();

    /// Replaces how the program is ended (tests record the request instead).
    void setProgramEnder(std::function<void()> end) { m_endProgram = std::move(end); }
    /// Replaces how a finished workbook is opened (tests keep it closed).
    void setDocumentOpener(std::function<bool(const QString &)> open)
    {
        m_openDocument = std::move(open);
    }
    /// Replaces how the entry window is run; by default it runs modally.
    void setWindowRunner(std::function<void(RefuelWindow &)> run) { m_runWindow = std::move(run); }

private:
    /// Draws the economy chart from the rows the list holds now.
    void showEconomy();
    void openWindow(RefuelEntryMode mode, int row);

    const ProgramFiles m_files;
    DialogService &m_dialogs;
    RefuelLogControls m_c;
    RefuelListModel *m_model = nullptr;
    std::function<void()> m_endProgram;
    std::function<bool(const QString &)> m_openDocument;
    std::function<void(RefuelWindow &)> m_runWindow;
};
