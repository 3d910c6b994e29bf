#include "app/ProgramFolders.h"
#include "app/ProgramOptions.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// An installed tree: usr/bin beside usr/share/ordavia with its files.
struct InstalledTree {
    QTemporaryDir root;
    QString bin = root.filePath("usr/bin");
    QString share = root.filePath("usr/share/ordavia");
    QString user = root.filePath("home/.local/share/velmaro42");

    InstalledTree()
    {
        QDir().mkpath(bin);
        QDir().mkpath(share);
        writeTestFile(share + "/OBD.db", "shipped database");
        writeTestFile(share + "/database.ini", "[database]\npassword=k\n");
        writeTestFile(share + "/setup.ini", "[setup]\n标准界面=假\n");
        writeTestFile(share + "/ini.cfg", "chart");
    }
};

}  // namespace

TEST(ProgramFolders, InstalledProgramKeepsUserFilesInTheUserFolder)
{
    InstalledTree tree;
    const ProgramFolders folders = locateProgramFolders(tree.bin, tree.user);
    EXPECT_TRUE(folders.perUser);
    EXPECT_EQ(folders.shipped, QDir::cleanPath(tree.share));
    EXPECT_EQ(folders.data, QDir::cleanPath(tree.user));
}

TEST(ProgramFolders, WritableProgramFolderKeepsEverythingBesideTheProgram)
{
    // A build's program folder or a portable copy: no share/ordavia beside
    // bin, or one without the database, which is no installation.
    QTemporaryDir root;
    const QString program = root.filePath("stick/ordavia");
    QDir().mkpath(program);
    QDir().mkpath(root.filePath("stick/share/ordavia"));
    const ProgramFolders folders = locateProgramFolders(program, root.filePath("home"));
    EXPECT_FALSE(folders.perUser);
    EXPECT_EQ(folders.data, program);
    EXPECT_EQ(folders.shipped, program);
    EXPECT_EQ(prepareUserData(folders), QString());
    EXPECT_FALSE(QFileInfo::exists(root.filePath("home")));
}

TEST(ProgramFolders, ReadOnlyProgramFolderIsTheDefaultsOfTheUserFolder)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may write every folder";
    QTemporaryDir root;
    const QString program = root.filePath("shared");
    QDir().mkpath(program);
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    const ProgramFolders folders = locateProgramFolders(program, root.filePath("home"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(folders.perUser);
    EXPECT_EQ(folders.shipped, program);
    EXPECT_EQ(folders.data, root.filePath("home"));
}

TEST(ProgramFolders, FirstStartMakesTheUserFolderFromTheShippedDefaults)
{
    InstalledTree tree;
    const ProgramFolders folders = locateProgramFolders(tree.bin, tree.user);
    ASSERT_EQ(prepareUserData(folders), QString());

    for (const char *name : {"OBD.db", "database.ini", "setup.ini"})
        EXPECT_EQ(contentOf(tree.user + '/' + name), contentOf(tree.share + '/' + name)) << name;
    EXPECT_TRUE(QFileInfo(tree.user + "/DATA").isDir());
    EXPECT_TRUE(QFileInfo(tree.user + "/Curve").isDir());
    // What is only read stays where it was installed.
    EXPECT_FALSE(QFileInfo::exists(tree.user + "/ini.cfg"));
    // The copies are the user's to change.
    EXPECT_TRUE(QFileInfo(tree.user + "/OBD.db").isWritable());
}

TEST(ProgramFolders, LaterStartsNeverReplaceTheUsersFiles)
{
    InstalledTree tree;
    const ProgramFolders folders = locateProgramFolders(tree.bin, tree.user);
    ASSERT_EQ(prepareUserData(folders), QString());
    writeTestFile(tree.user + "/OBD.db", "the user's refuelling log");
    writeTestFile(tree.user + "/setup.ini", "[setup]\n端口号=/dev/ttyUSB0\n");
    QFile::remove(tree.user + "/database.ini");
    // An update brings new shipped files.
    writeTestFile(tree.share + "/OBD.db", "new fault codes");
    writeTestFile(tree.share + "/setup.ini", "[setup]\n");

    ASSERT_EQ(prepareUserData(folders), QString());
    EXPECT_EQ(contentOf(tree.user + "/OBD.db"), "the user's refuelling log");
    EXPECT_EQ(contentOf(tree.user + "/setup.ini"), "[setup]\n端口号=/dev/ttyUSB0\n");
    // Only what is missing is copied again.
    EXPECT_EQ(contentOf(tree.user + "/database.ini"), contentOf(tree.share + "/database.ini"));
}

TEST(ProgramFolders, AUserFolderThatCannotBeMadeIsNamed)
{
    InstalledTree tree;
    // A file where the user's folder should be.
    QDir().mkpath(QFileInfo(tree.user).path());
    writeTestFile(tree.user, "in the way");
    const QString failed = prepareUserData(locateProgramFolders(tree.bin, tree.user));
    EXPECT_TRUE(failed.contains(QDir::toNativeSeparators(tree.user))) << failed.toStdString();
    EXPECT_EQ(contentOf(tree.user), "in the way");
}

TEST(ProgramOptions, CommandLines)
{
    using Action = ProgramOptions::Action;
    struct Case {
        const char *name;
        QStringList arguments;
        Action action;
        std::optional<QString> port;
        std::optional<bool> standardView;
        bool adapter = false;
    };
    const Case cases[] = {
        {"none", {}, Action::Run, {}, {}},
        {"adapter",
         {"--adapter", "/dev/pts/3"},
         Action::Run,
         QStringLiteral("/dev/pts/3"),
         {},
         true},
        {"adapter= and the same port",
         {"--adapter=/dev/rfcomm0", "--port", "/dev/rfcomm0"},
         Action::Run,
         QStringLiteral("/dev/rfcomm0"),
         {},
         true},
        {"adapter and another port", {"--adapter", "1", "--port", "2"}, Action::Error, {}, {}},
        {"empty adapter", {"--adapter="}, Action::Error, {}, {}},
        {"port", {"--port", "/dev/ttyUSB0"}, Action::Run, QStringLiteral("/dev/ttyUSB0"), {}},
        {"port=", {"--port=3"}, Action::Run, QStringLiteral("3"), {}},
        {"views", {"--view", "standard"}, Action::Run, {}, true},
        {"view=", {"--view=instrument", "--port", "1"}, Action::Run, QStringLiteral("1"), false},
        {"help wins", {"--bogus", "--help"}, Action::Help, {}, {}},
        {"short help", {"-h"}, Action::Help, {}, {}},
        {"version", {"--port", "1", "--version"}, Action::Version, {}, {}},
        {"unknown", {"--bogus"}, Action::Error, {}, {}},
        {"stray", {"/dev/ttyUSB0"}, Action::Error, {}, {}},
        {"no port", {"--port"}, Action::Error, {}, {}},
        {"empty port", {"--port="}, Action::Error, {}, {}},
        {"bad view", {"--view", "dials"}, Action::Error, {}, {}},
    };
    for (const Case &c : cases) {
        const ProgramOptions options = parseProgramOptions(c.arguments);
        EXPECT_EQ(options.action, c.action) << c.name;
        EXPECT_EQ(options.action == Action::Error, !options.error.isEmpty()) << c.name;
        if (c.action != Action::Run) continue;
        EXPECT_EQ(options.port, c.port) << c.name;
        EXPECT_EQ(options.standardView, c.standardView) << c.name;
        EXPECT_EQ(options.adapter, c.adapter) << c.name;
    }
}

TEST(ProgramOptions, HelpNamesTheOptionsAndVersionTheProjectVersion)
{
    const QString help = programHelpText(QStringLiteral("ordavia"));
    for (const char *part :
         {"Usage: ordavia", "--port", "--adapter", "--view", "--version", "usermod -aG dialout"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part;
    const QString version = programVersionText(QStringLiteral("ordavia"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ordavia \\(Ordavia\\) \\d+(\\.\\d+)+\n$"))
                    .match(version)
                    .hasMatch())
        << version.toStdString();
}
