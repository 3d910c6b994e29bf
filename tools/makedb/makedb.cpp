// Makes OBD.db from the text sources in a folder (schema.sql, the fault-code
// files and database.ini, whose password keys the new file).
//
//   makedb <source folder> <output file>

#include "components/Database.h"
#include "faults/ObdDatabase.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: makedb <source folder> <output file>\n");
        return 2;
    }
    const QString sourceFolder = args[1];
    const QString output = args[2];
    QString error;
    if (!buildObdDatabase(sourceFolder, output, databasePassword(sourceFolder), &error)) {
        std::fprintf(stderr, "makedb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
