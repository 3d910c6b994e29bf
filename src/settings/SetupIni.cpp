#include "settings/SetupIni.h"
#include "components/PortSettings.h"

#include "common/ProfileFile.h"

#include <algorithm>

QString setupIniPath(const QString &programFolder)
{
    return programFolder + QStringLiteral("/setup.ini");
}

QString readSetupValue(const QString &programFolder, QStringView key)
{
    return readProfileString(setupIniPath(programFolder), SetupKey::section.toString(),
                             key.toString());
}

bool writeSetupValue(const QString &programFolder, QStringView key, const QString &value)
{
    return writeProfileString(setupIniPath(programFolder), SetupKey::section.toString(),
                              key.toString(), value);
}

SourceChoice readSourceChoice(const QString &programFolder)
{
    SourceChoice choice;
    choice.adapter = readSetupValue(programFolder, SetupKey::source) == kSourceAdapter;
    const QString baud = readSetupValue(programFolder, SetupKey::adapterBaud);
    if (baud == kAutomaticBaudText) {
        choice.adapterBaud = 0;
    } else {
        // Any other text keeps the usual rate.
        const int rate = baud.toInt();
        if (std::find(kAdapterBaudRates.begin(), kAdapterBaudRates.end(), rate) !=
            kAdapterBaudRates.end())
            choice.adapterBaud = rate;
    }
    return choice;
}
