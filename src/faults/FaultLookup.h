#pragma once

#include "common/ProgramFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DialogService;
enum class DatabaseFault;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class SoundPlayer;
class UserOptions;

/// The main window's controls that the fault-code lookup drives.
struct FaultLookupControls {
    QLineEdit *queryBox = nullptr;     ///< 编辑框_查询故障代码
    QComboBox *tableChoice = nullptr;  ///< 组合框_故障码
    QTableView *grid = nullptr;        ///< 表格_故障码
};

/// The fault-code page of the main window: looks a code up in the fault-code
/// table chosen in the combo box and lists the matching distinct pairs of
/// code and meaning in the grid, and takes the fault codes the trip computer
/// reports (offering plain numeric ones for lookup, sounding the alert).
///
/// Enter in the query box runs the lookup. The grid's model is filled from
/// the query result and keeps its rows after the database is closed.
class FaultLookup : public QObject {
    Q_OBJECT

public:
    /// @p endProgram is called when the user picks Cancel on the
    /// damaged-database message; it must end the program.
    FaultLookup(const ProgramFiles &files, const UserOptions &options, DialogService &dialogs,
                SoundPlayer &sound, const FaultLookupControls &controls,
                std::function<void()> endProgram, QObject *parent = nullptr);

    /// Lists the codes of the chosen table that contain the query text
    /// (all codes when it is empty). In the five-digit table a query code
    /// that stands for a generic code (16684 for P0300) and has no row of its
    /// own gets one more row: the generic code and its meaning; one that
    /// stands for the maker's code (17536 for P1128) gets one more row naming
    /// that code beside the table's own row.
    void lookUpFaultCode();

    /// The arrival rule for a new text of the fault-code field: nothing for
    /// an empty text, "0000" or a text not starting with a digit; otherwise a
    /// plain number (all digits, no leading zero) is copied into the query
    /// box, and media.wav is played when the fault sound is on.
    void faultCodeArrived(const QString &code);

    /// Lists the codes a car reported through an OBD-II adapter in the grid,
    /// each with its meaning from the OBD-II table: the stored codes, then
    /// the pending ones marked as such, and the car's VIN in a row of its
    /// own when it gave one. No code at all is said in a row, never shown as
    /// an empty grid.
    void showVehicleCodes(const QStringList &stored, const QStringList &pending,
                          const QString &vin);

    QStandardItemModel *model() const { return m_model; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Tells the user that OBD.db cannot be read: that another program
    /// holds it, or that it is damaged, offering to end the program; false
    /// when the answer ended it.
    bool reportUnreadableDatabase(DatabaseFault fault);

    const ProgramFiles m_files;
    const UserOptions &m_options;
    DialogService &m_dialogs;
    SoundPlayer &m_sound;
    QLineEdit *m_queryBox;
    QComboBox *m_tableChoice;
    QTableView *m_grid;
    std::function<void()> m_endProgram;
    QStandardItemModel *m_model;
};
