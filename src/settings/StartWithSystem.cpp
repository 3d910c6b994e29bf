#include "settings/StartWithSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {

constexpr QStringView kEntryName = u"velmaro42.desktop";

#ifdef Q_OS_WIN
constexpr QStringView kRunKey =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr QStringView kRunValue = u"velmaro42.exe";

bool setRunValue(bool enabled, const QString &programFolder)
{
    QSettings run(kRunKey.toString(), QSettings::NativeFormat);
    if (enabled)
        run.setValue(kRunValue.toString(),
                     QDir::toNativeSeparators(programFolder + QStringLiteral("/velmaro42.exe")));
    else
        run.remove(kRunValue.toString());
    run.sync();
    return run.status() == QSettings::NoError;
}
#else
bool writeAutostartEntry(const QString &programFolder)
{
    const QString path = autostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Ordavia\n"
                              "Exec=%1\n")
                              .arg(desktopExecValue(programFolder + QStringLiteral("/velmaro42")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(entry.toUtf8());
    return file.commit();
}

bool removeAutostartEntry()
{
    QFile file(autostartEntryPath());
    return !file.exists() || file.remove();
}
#endif

}  // namespace

bool setStartWithSystem(bool enabled, const QString &programFolder)
{
#ifdef Q_OS_WIN
    return setRunValue(enabled, programFolder);
#else
    return enabled ? writeAutostartEntry(programFolder) : removeAutostartEntry();
#endif
}

QString autostartEntryPath()
{
    // The base directory spec: an unset, empty or relative value is ignored.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + kEntryName.toString();
}

QString desktopExecValue(const QString &programPath)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = false;
    for (QChar c : programPath)
        if (reserved.contains(c)) quote = true;

    // The command line: inside double quotes, '"', '`', '$' and '\' take a
    // backslash.
    QString arg;
    if (quote) arg += u'"';
    for (QChar c : programPath) {
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) arg += u'\\';
        arg += c;
    }
    if (quote) arg += u'"';
    arg.replace(u'%', QStringLiteral("%%"));  // '%' starts a field code

    // The value is then written as a string value of the entry file.
    QString value;
    for (QChar c : arg) {
        if (c == u'\\')
            value += QStringLiteral("\\\\");
        else if (c == u'\n')
            value += QStringLiteral("\\n");
        else if (c == u'\t')
            value += QStringLiteral("\\t");
        else
            value += c;
    }
    return value;
}
