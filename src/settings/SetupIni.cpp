#include "settings/SetupIni.h"

#include "common/ProfileFile.h"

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
    if (baud == kAdapterBaudTexts[3])
        choice.adapterBaud = 0;
    else if (baud == kAdapterBaudTexts[1] || baud == kAdapterBaudTexts[2])
        choice.adapterBaud = baud.toInt();
    return choice;
}
