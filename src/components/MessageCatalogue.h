#pragma once

#include "components/DialogService.h"

#include <QStringList>

#include <span>

// Every message box of the program, in one table: its title, text, icon and
// buttons, and for the manual's table of messages when it appears and what
// to do. The code shows a box only through messageBox(), and the manual's
// table is checked against messageTableHtml(), so the two cannot drift.

/// One message box each; the catalogue lists them in this order.
enum class Msg {
    SecondCopy,
    UserDataFolderFailed,
    ConfirmExit,
    DiscardForReception,
    PortStartFailed,
    PortLost,
    AdapterNoAnswer,
    AdapterCannotConnect,
    NothingToSave,
    SaveFailed,
    CurveFilesNotSaved,
    ReplayWhileReceiving,
    DiscardForReplay,
    DataFileBusy,
    DataFileCannotOpen,
    InvalidDataFile,
    DataLineTooLong,
    NoStatisticsRows,
    FaultNotFound,
    FaultDatabaseDamaged,
    DatabaseLocked,
    ConfirmClearFaultHistory,
    ClearFaultHistoryFailed,
    RefuelDatabaseDamaged,
    NothingSelectedToChange,
    RefuelFieldMissing,
    RefuelFieldOutOfRange,
    OdometerNotAboveNewest,
    OdometerNotBelowNewest,
    ChangedOdometerBelowEarlier,
    ChangedOdometerAboveLater,
    FirstOdometerNotPositive,
    OdometerNotAboveEarlier,
    OdometerNotBelowLater,
    RecordAdded,
    AddFailed,
    ConfirmChange,
    Changed,
    ChangeFailed,
    ConfirmDiscardRecord,
    ConfirmDelete,
    DeleteFailed,
    NoRefuelRecords,
    TextExportFailed,
    TextExported,
    WorkbookFailed,
    WorkbookExported,
    NoFolderViewer,
    SettingsNotSaved,
    ManualMissing,
    NoManualViewer,
    AdapterNeeded,
    VehicleCodesNotRead,
    ConfirmClearVehicleCodes,
    VehicleCodesCleared,
    VehicleCodesNotCleared,
};

struct MessageEntry {
    Msg id;
    /// Title, text (%1, %2 … stand for what the box names: a path, a code)
    /// and the manual's columns "何时出现" and "怎么办".
    const char16_t *title;
    const char16_t *text;
    MessageIcon icon;
    MessageButtons buttons;
    const char16_t *when;
    const char16_t *remedy;
};

/// Every message box, in the order of Msg.
std::span<const MessageEntry> messageCatalogue();

const MessageEntry &messageEntry(Msg id);

/// The box of @p id, with @p args in the places %1, %2 … of its text.
MessageBoxRequest messageBox(Msg id, const QStringList &args = {});

/// The manual's table of messages: a heading row, then one row a message in
/// catalogue order; a text's line breaks become <br>, its places "……".
QString messageTableHtml();
