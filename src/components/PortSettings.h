#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

/// The baud rates an OBD-II adapter is offered at, the usual one first; the
/// automatic choice tries them in this order.
inline constexpr std::array<int, 3> kAdapterBaudRates{38400, 9600, 115200};
/// The text of the automatic choice of an adapter's baud rate.
inline constexpr QStringView kAutomaticBaudText = u"自动";

/// The serial device that the port box's text names. A whole number n
/// (a leading number is read and truncated: "3", "3.9", "3abc" give 3) means
/// COMn on Windows and /dev/ttyS(n-1) elsewhere; a text that names a device
/// ("/dev/ttyUSB0", "/dev/pts/4", "COM12") is used as it stands. Nothing for
/// a text that names no port (empty, not a number, 0 or less).
std::optional<QString> serialDeviceForPortText(const QString &text, bool windows);

/// The baud rate of a baud list item ("9600"); 0 for an empty or bad text.
int baudRateForText(const QString &text);

/// The leading number of @p text truncated toward zero, as a port box or a
/// baud item is read ("12.7x" gives 12); 0 when it does not start with one.
long long leadingWholeNumber(const QString &text);
