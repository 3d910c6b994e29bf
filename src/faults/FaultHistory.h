#pragma once

#include "components/Database.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The fault history: every fault the trip computer reports is kept in the
// table 故障历史记录 of OBD.db, once each time it appears, with the moment it
// appeared, the odometer reading and its meaning. Plain functions over an
// open Database; the window side lives in FaultHistoryView.

/// True for a fault-code field text that counts as an arriving fault: not
/// empty, not "0000" (no fault), and a trip computer's code starting with a
/// decimal digit or an adapter's standard code ("P0300"). The same test
/// decides whether the alert sounds.
bool isArrivingFaultCode(const QString &code);

struct FaultArrival {
    QDateTime time;
    QString code;
    double odometer = 0;  ///< km, the trip computer's distance counter
    QString meaning;      ///< filled from the fault-code tables when stored
    qint64 id = 0;        ///< the entry's key in the table, once stored

    bool operator==(const FaultArrival &) const = default;
};

/// Decides which arriving codes are faults appearing now. The trip computer
/// shows one code per reading; with several faults at once it shows them in
/// turn, so the field changes with every reading while the same faults stay.
/// A code is a new appearance unless it was shown within the last minute
/// with no fault-free reading ("0000") since.
/// Times come from the caller (the moment of arrival, or a replay's own
/// time); a time earlier than the last one starts afresh.
class FaultAppearances {
public:
    /// The fault-code field changed to @p code at @p time: true when an
    /// arriving code appears now and is to be recorded.
    bool fieldChanged(const QString &code, const QDateTime &time);

    static constexpr qint64 kGoneAfterSeconds = 60;

private:
    QHash<QString, qint64> m_lastShown;  // codes shown lately, until when (ms)
    QString m_current;                   // the code the field shows now
};

/// The text of a moment as the table keeps it: "yyyy-MM-dd HH:mm:ss".
QString faultHistoryTimeText(const QDateTime &time);

/// Creates the history table when the database lacks it (a database made
/// before the table existed); everything else in the file stays as it was.
bool ensureFaultHistoryTable(Database &db);

/// The meaning that fault-code table @p table (one of faultCodeTableNames)
/// gives @p code: empty when the table does not hold it; nothing when the
/// table cannot be read or is no fault-code table.
std::optional<QString> meaningInTable(Database &db, const QString &table, const QString &code);

/// The meaning of @p code: the first exact match in the fault-code tables,
/// in the order of the table choice; an explanatory text when no table
/// knows the code.
QString faultCodeMeaning(Database &db, const QString &code);

/// Stores @p arrivals in one transaction, each with its meaning looked up;
/// the entries as stored (meaning and key filled in), in the same order.
/// Nothing, with nothing stored and @p fault saying why, when any insert
/// fails. What it costs depends on the arrivals only, not on the length of
/// the table.
std::optional<std::vector<FaultArrival>> storeFaultArrivals(Database &db,
                                                            std::vector<FaultArrival> arrivals,
                                                            DatabaseFault *fault = nullptr);

/// Up to @p limit entries of the history (all for -1), newest first,
/// starting below key @p olderThan (0: from the newest). Nothing when the
/// table cannot be read: never an empty history in its place.
std::optional<std::vector<FaultArrival>> readFaultHistory(Database &db, qint64 olderThan = 0,
                                                          int limit = -1);

/// Removes every entry of the history.
bool clearFaultHistory(Database &db);
