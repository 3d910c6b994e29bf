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
