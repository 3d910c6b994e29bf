#pragma once

#include <QString>
#include <QStringList>

// The engine management reports generic fault codes as five-digit numbers:
// 16384 + nnn for P0nnn and 17408 + nnn for its own P1nnn codes. The tester's
// five-digit table therefore needs no copy of the generic codes; a lookup
// shows the generic code's meaning from the generic table instead.

/// The generic code P0nnn that five-digit code @p code stands for (16684 ->
/// "P0300"); empty unless @p code is five ASCII digits from 16384 to 17383.
QString genericCodeOfFiveDigitCode(const QString &code);

/// The generic code for which a lookup of @p query in the five-digit table
/// adds a row: the one @p query stands for, unless the lookup already listed
/// @p query itself among @p listedCodes (the table's own row wins). Empty
/// when no row is to be added.
QString genericCodeToAdd(const QString &query, const QStringList &listedCodes);
