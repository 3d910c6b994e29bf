#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class Database;

// The fault history: every fault code the trip computer reports is kept in
// the table 故障历史记录 of OBD.db, once per arrival, with the moment it
// arrived, the odometer reading and its meaning. Plain functions over an
// open Database; the window side lives in FaultHistoryView.

/// True for a fault-code field text that counts as an arriving fault: not
/// empty, not "0000" (no fault) and starting with a decimal digit. The same
/// test decides whether the alert sounds.
bool isArrivingFaultCode(const QString &code);

struct FaultArrival {
    QDateTime time;
    QString code;
    double odometer = 0;  ///< km, the trip computer's distance counter
    QString meaning;      ///< filled from the fault-code tables when stored

    bool operator==(const FaultArrival &) const = default;
};

/// The text of a moment as the table keeps it: "yyyy-MM-dd HH:mm:ss".
QString faultHistoryTimeText(const QDateTime &time);

/// Creates the history table when the database lacks it (a database made
/// before the table existed); everything else in the file stays as it was.
bool ensureFaultHistoryTable(Database &db);

/// The meaning of @p code: the first exact match in the fault-code tables,
/// in the order of the table choice; an explanatory text when no table
/// knows the code.
QString faultCodeMeaning(Database &db, const QString &code);

/// Stores @p arrivals in one transaction, each with its meaning looked up.
/// False, with nothing stored, when any insert fails.
bool storeFaultArrivals(Database &db, const std::vector<FaultArrival> &arrivals);

/// The history, newest first.
std::vector<FaultArrival> readFaultHistory(Database &db);

/// Removes every entry of the history.
bool clearFaultHistory(Database &db);
