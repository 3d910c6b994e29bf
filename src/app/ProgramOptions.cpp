#include "app/ProgramOptions.h"

#ifndef ORDAVIA_VERSION
#error "ORDAVIA_VERSION is set by the build from the project's version"
#endif

ProgramOptions parseProgramOptions(const QStringList &arguments)
{
    ProgramOptions options;
    for (const QString &arg : arguments) {
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            options.action = ProgramOptions::Action::Help;
            return options;
        }
        if (arg == QStringLiteral("--version")) options.action = ProgramOptions::Action::Version;
    }
    if (options.action != ProgramOptions::Action::Run) return options;

    const auto fail = [&](const QString &error) {
        options.action = ProgramOptions::Action::Error;
        options.error = error;
        return options;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        QString value;
        bool hasValue = false;
        if (const qsizetype eq = arg.indexOf(u'=');
            arg.startsWith(QStringLiteral("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg.truncate(eq);
            hasValue = true;
        }
        if (arg != QStringLiteral("--port") && arg != QStringLiteral("--view") &&
            arg != QStringLiteral("--adapter"))
            return fail(QStringLiteral("unknown option '%1'").arg(arguments.at(i)));
        if (!hasValue) {
            if (i + 1 >= arguments.size()) return fail(QStringLiteral("%1 needs a value").arg(arg));
            value = arguments.at(++i);
        }
        if (arg == QStringLiteral("--port") || arg == QStringLiteral("--adapter")) {
            if (value.isEmpty()) return fail(QStringLiteral("%1 needs a value").arg(arg));
            if (options.port && *options.port != value)
                return fail(QStringLiteral("--port and --adapter name different ports"));
            options.port = value;
            options.adapter = options.adapter || arg == QStringLiteral("--adapter");
        } else if (value == QStringLiteral("standard")) {
            options.standardView = true;
        } else if (value == QStringLiteral("instrument")) {
            options.standardView = false;
        } else {
            return fail(
                QStringLiteral("--view takes 'standard' or 'instrument', not '%1'").arg(value));
        }
    }
    return options;
}

QString programHelpText(const QString &name)
{
    return QStringLiteral(
               "Usage: %1 [--port PORT | --adapter PORT] [--view standard|instrument]\n"
               "Reads a car's trip computer through a serial port and shows, records and\n"
               "analyses what it reports.\n"
               "\n"
               "  --port PORT    the serial port for this run instead of the one in the\n"
               "                 settings: a number n (/dev/ttyS(n-1)) or a device path such\n"
               "                 as /dev/ttyUSB0\n"
               "  --adapter PORT read an ELM327-compatible OBD-II adapter on PORT for this\n"
               "                 run instead of the trip computer, and start receiving at once\n"
               "  --view VIEW    start in the standard view (number fields and curves) or the\n"
               "                 instrument view, instead of the one in the settings\n"
               "  -h, --help     show this text\n"
               "  --version      show the version\n"
               "\n"
               "No option changes the saved settings. Installed, the program keeps\n"
               "setup.ini, the recordings (DATA, Curve) and the refuelling log in the\n"
               "user's data folder (~/.local/share/velmaro42); started from a writable\n"
               "program folder, it keeps them beside itself.\n"
               "\n"
               "Opening a serial port needs membership of the group 'dialout':\n"
               "  sudo usermod -aG dialout $USER\n"
               "then log out and in again.\n")
        .arg(name);
}

QString programVersionText(const QString &name)
{
    return QStringLiteral("%1 (Ordavia) %2\n").arg(name, QStringLiteral(ORDAVIA_VERSION));
}
