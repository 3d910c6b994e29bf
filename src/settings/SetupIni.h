#pragma once

#include <QString>
#include <QStringView>

// setup.ini in the program folder: the user's settings, one section "setup".
// Every value is text; switches are "真" (on) and "假" (off), compared
// exactly.

namespace SetupKey {
inline constexpr QStringView section = u"setup";
inline constexpr QStringView autostartProgram = u"开机自启动行车软件";    ///< start with the system
inline constexpr QStringView autostartReception = u"开机自启动端口接收";  ///< receive at start-up
inline constexpr QStringView faultSound = u"故障代码声音提醒";            ///< fault-code alert
inline constexpr QStringView standardView = u"标准界面";    ///< start in the standard view
inline constexpr QStringView instrumentView = u"仪表界面";  ///< always the opposite of standardView
inline constexpr QStringView portNumber = u"端口号";        ///< serial port text, as typed
inline constexpr QStringView source = u"数据来源";  ///< kSourceTripComputer or kSourceAdapter
/// One of kAdapterBaudRates, or kAutomaticBaudText.
inline constexpr QStringView adapterBaud = u"适配器波特率";
}  // namespace SetupKey

/// What reception reads from: the trip computer, or an ELM327-compatible
/// OBD-II adapter on the same port box.
inline constexpr QStringView kSourceTripComputer = u"行车电脑";
inline constexpr QStringView kSourceAdapter = u"OBD-II适配器";

/// The source setup.ini names, read for reception.
struct SourceChoice {
    bool adapter = false;
    int adapterBaud = 38400;  ///< 0: automatic
};

/// The source and the adapter's baud rate of setup.ini: the trip computer
/// and 38400 when the keys are missing or hold anything else.
SourceChoice readSourceChoice(const QString &programFolder);

inline constexpr QStringView kSetupTrue = u"真";
inline constexpr QStringView kSetupFalse = u"假";

/// "真" or "假".
inline QString setupSwitchText(bool on)
{
    return (on ? kSetupTrue : kSetupFalse).toString();
}

/// <programFolder>/setup.ini
QString setupIniPath(const QString &programFolder);

/// The value of @p key in section "setup"; empty when the file or key is missing.
QString readSetupValue(const QString &programFolder, QStringView key);

/// Writes one key of section "setup" at once; false when the file cannot be
/// written.
bool writeSetupValue(const QString &programFolder, QStringView key, const QString &value);
