/*
 * Drives a real settings dialog against temporary folders and checks what it shows from setup.ini,
 * what confirming stores and announces, and what cancelling leaves alone. A test writes the ini
 * first, because the window takes over its contents while it is constructed; it then finds
 * controls by object name, changes them and clicks a button. The results are read from the ini
 * bytes, the autostart entry, the window's signals, and the options and sound player that the
 * fixture shares with the window. The last test needs no window and checks only how a path is
 * escaped for the autostart entry.
 */
#include "common/ProgramFiles.h"
#include "common/UserOptions.h"
#include "components/SoundPlayer.h"
#include "settings/SettingsWindow.h"
#include "settings/SetupIni.h"
#include "settings/StartWithSystem.h"
#include "support/ScriptedDialogService.h"
#include "support/WriteLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// These are Qt object names, used as lookup keys by findChild, so they must match the dialog's
// names character for character.
const QString kAutostartProgram = QStringLiteral("选择框_开机自启动行车软件");
const QString kAutostartReception = QStringLiteral("选择框_开机自启动端口接收");
const QString kFaultSound = QStringLiteral("选择框_故障代码声音提醒");
const QString kStandard = QStringLiteral("单选框_标准界面");
const QString kInstrument = QStringLiteral("单选框_仪表界面");
const QString kPort = QStringLiteral("编辑框_端口号");

// A program folder and an XDG config folder of their own for every test.
class SettingsWindowTest : public ::testing::Test {
protected:
    // The old variable is saved before it is overwritten, and a failed ASSERT here keeps the test
    // body from running. The main port box starts at "1", a value that no test stores or types as
    // a port, so the box shows whether portConfirmed arrived.
    void SetUp() override
    {
        ASSERT_TRUE(m_program.isValid() && m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // qgetenv returns an empty array both for an unset and for an empty variable; the flag
        // keeps the two apart for TearDown.
        m_hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        m_files.programFolder = m_program.path();
        m_mainPort.setText(QStringLiteral("1"));
    }

    // The environment belongs to the whole process, so without this later tests would inherit a
    // path to a folder that is deleted with the fixture.
    void TearDown() override
    {
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    QString iniPath() const { return setupIniPath(m_program.path()); }
    QString entryPath() const
    {
        return m_config.filePath(QStringLiteral("autostart/velmaro42.desktop"));
    }

    // The marker text makes a file that cannot be opened differ from an empty one in a failed
    // comparison.
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Replaces the whole file. The local QFile closes on return, so the bytes are on disk before a
    // window reads them. A failed ASSERT leaves only this helper, not the calling test.
    void writeIni(const QByteArray &bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString setup(QStringView key) const { return readSetupValue(m_program.path(), key); }

    // The main window's port box follows the confirmed port number.
    void followPort(SettingsWindow &window)
    {
        QObject::connect(&window, &SettingsWindow::portConfirmed, &m_mainPort, &QLineEdit::setText);
    }

    // Looks through all descendants, not just direct children. A missing control is recorded by
    // name before the caller uses the returned pointer.
    template <typename T>
    static T *child(SettingsWindow &window, const QString &name)
    {
        T *w = window.findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    QTemporaryDir m_program;
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    bool m_hadConfig = false;
    ProgramFiles m_files;
    // The window writes its confirmed choice into this object, so tests can read it back here. The
    // fault sound is off until something turns it on.
    UserOptions m_options;
    SoundPlayer m_sound;
    QLineEdit m_mainPort;
};

TEST_F(SettingsWindowTest, ControlsCarryTheirNamesPlacesAndTexts)
{
    SettingsWindow window(m_files, m_options, m_sound);
    followPort(window);
    EXPECT_EQ(window.objectName(), QStringLiteral("SettingsWindow"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("设置窗口"));
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.size(), QSize(401, 300));
    // Equal minimum and maximum sizes mean the user cannot resize the window, which the fixed
    // positions below rely on.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    // The rectangle is relative to the named parent, not to the window, so moving a group box
    // leaves the rows of its children unchanged.
    struct Control {
        const char *name;
        const char *parent;
        QRect rect;
        const char *text;
    };
    const Control controls[] = {
        {"分组框1", "SettingsWindow", {4, 6, 388, 190}, ""},
        {"分组框4", "分组框1", {8, 8, 372, 40}, ""},
        {"标签_端口号", "分组框4", {8, 10, 78, 24}, "默认端口号："},
        {"编辑框_端口号", "分组框4", {88, 12, 118, 20}, ""},
        {"选择框_故障代码声音提醒", "分组框4", {220, 8, 146, 24}, "故障代码声音提醒"},
        {"分组框3", "分组框1", {7, 59, 184, 64}, "开机自启动"},
        {"选择框_开机自启动行车软件", "分组框3", {10, 25, 82, 24}, "行车软件"},
        {"选择框_开机自启动端口接收", "分组框3", {96, 25, 82, 24}, "端口接收"},
        {"分组框2", "分组框1", {197, 59, 184, 64}, "视图"},
        {"单选框_标准界面", "分组框2", {10, 25, 82, 24}, "标准界面"},
        {"单选框_仪表界面", "分组框2", {96, 25, 82, 24}, "仪表界面"},
        {"分组框_数据来源", "分组框1", {7, 127, 374, 56}, "数据来源"},
        {"单选框_行车电脑", "分组框_数据来源", {10, 25, 82, 24}, "行车电脑"},
        {"单选框_适配器", "分组框_数据来源", {96, 25, 112, 24}, "OBD-II适配器"},
        {"标签_适配器波特率", "分组框_数据来源", {212, 25, 64, 24}, "波特率："},
        {"组合框_适配器波特率", "分组框_数据来源", {278, 26, 88, 22}, ""},
        {"按钮_设置", "SettingsWindow", {63, 209, 89, 43}, "确认并返回"},
        {"按钮_取消", "SettingsWindow", {225, 209, 89, 43}, "取消"},
    };
    for (const Control &c : controls) {
        const QString name = QString::fromUtf8(c.name);
        auto *w = window.findChild<QWidget *>(name);
        // This has to be an ASSERT, since the next checks dereference the pointer.
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromUtf8(c.parent)) << c.name;
        EXPECT_EQ(w->geometry(), c.rect) << c.name;
        // At most one of the casts succeeds for a control. Check boxes, radio buttons and push
        // buttons all pass as QAbstractButton; the line edit and the combo box match none, so
        // their text stays empty as the table expects.
        QString text;
        if (auto *g = qobject_cast<QGroupBox *>(w)) text = g->title();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) text = b->text();
        if (auto *l = qobject_cast<QLabel *>(w)) text = l->text();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
    }
}

TEST_F(SettingsWindowTest, OpensWithWhatSetupIniSays)
{
    struct Case {
        const char *name;
        std::optional<QByteArray> ini;
        bool program, reception, sound, standard;
        const char *port;
    };
    // The rows pin down exact matching. A check box goes off only for 假, so "false", "0" and "假假"
    // leave it on, as does a missing key. The standard view needs exactly 真: with 标准界面=true and
    // 仪表界面=假 the instrument view is still chosen. Both LF and CRLF files are read.
    const Case cases[] = {
        {"no file", std::nullopt, true, true, true, false, ""},
        {"all off",
         QByteArray("[setup]\n开机自启动行车软件=假\n开机自启动端口接收=假\n"
                    "故障代码声音提醒=假\n标准界面=假\n仪表界面=真\n端口号=3\n"),
         false, false, false, false, "3"},
        {"all on",
         QByteArray("[setup]\r\n开机自启动行车软件=真\r\n开机自启动端口接收=真\r\n"
                    "故障代码声音提醒=真\r\n标准界面=真\r\n仪表界面=假\r\n端口号=/dev/ttyUSB0\r\n"),
         true, true, true, true, "/dev/ttyUSB0"},
        {"other texts",
         QByteArray("[setup]\n开机自启动行车软件=false\n开机自启动端口接收=0\n"
                    "故障代码声音提醒=假假\n标准界面=true\n仪表界面=假\n"),
         true, true, true, false, ""},
        {"mixed", QByteArray("[setup]\n开机自启动端口接收=假\n标准界面=真\n"), true, false, true,
         true, ""},
    };
    for (const Case &c : cases) {
        // All cases share one program folder, so a case without an ini must not find the file of
        // the case before it.
        QFile::remove(iniPath());
        if (c.ini) writeIni(*c.ini);
        SettingsWindow window(m_files, m_options, m_sound);
        followPort(window);
        EXPECT_EQ(child<QCheckBox>(window, kAutostartProgram)->isChecked(), c.program) << c.name;
        EXPECT_EQ(child<QCheckBox>(window, kAutostartReception)->isChecked(), c.reception)
            << c.name;
        EXPECT_EQ(child<QCheckBox>(window, kFaultSound)->isChecked(), c.sound) << c.name;
        EXPECT_EQ(child<QRadioButton>(window, kStandard)->isChecked(), c.standard) << c.name;
        EXPECT_EQ(child<QRadioButton>(window, kInstrument)->isChecked(), !c.standard) << c.name;
        EXPECT_EQ(child<QLineEdit>(window, kPort)->text(), QString::fromUtf8(c.port)) << c.name;
        // No source named: the trip computer, the adapter at 38400.
        EXPECT_TRUE(child<QRadioButton>(window, QStringLiteral("单选框_行车电脑"))->isChecked())
            << c.name;
        EXPECT_EQ(child<QComboBox>(window, QStringLiteral("组合框_适配器波特率"))->currentText(),
                  QStringLiteral("38400"))
            << c.name;
    }
}

// The source and the adapter's baud rate: shown as stored, written back as
// chosen, and read for reception the same way.
TEST_F(SettingsWindowTest, TheSourceAndTheAdaptersBaudRate)
{
    // An unknown source such as "obd" falls back to the trip computer, and an unlisted rate such
    // as 4800 to 38400. 自动 is read as baud 0. A stored rate is kept even when the adapter is not
    // the source, as the 115200 row shows.
    const struct {
        const char *ini;
        bool adapter;
        const char *shown;
        int baud;
    } cases[] = {
        {"[setup]\n数据来源=OBD-II适配器\n适配器波特率=9600\n", true, "9600", 9600},
        {"[setup]\n数据来源=OBD-II适配器\n适配器波特率=自动\n", true, "自动", 0},
        {"[setup]\n数据来源=行车电脑\n适配器波特率=115200\n", false, "115200", 115200},
        {"[setup]\n数据来源=obd\n适配器波特率=4800\n", false, "38400", 38400},
    };
    for (const auto &c : cases) {
        writeIni(QByteArray(c.ini));
        const SourceChoice read = readSourceChoice(m_program.path());
        EXPECT_EQ(read.adapter, c.adapter) << c.ini;
        EXPECT_EQ(read.adapterBaud, c.baud) << c.ini;
        SettingsWindow window(m_files, m_options, m_sound);
        EXPECT_EQ(child<QRadioButton>(window, QStringLiteral("单选框_适配器"))->isChecked(),
                  c.adapter)
            << c.ini;
        EXPECT_EQ(child<QComboBox>(window, QStringLiteral("组合框_适配器波特率"))->currentText(),
                  QString::fromUtf8(c.shown))
            << c.ini;
    }

    // This window opens on the last row's file, so it starts with the trip computer and 38400;
    // both choices made below are therefore real changes.
    SettingsWindow window(m_files, m_options, m_sound);
    int confirmed = 0;
    QObject::connect(&window, &SettingsWindow::sourceConfirmed, [&] { ++confirmed; });
    child<QRadioButton>(window, QStringLiteral("单选框_适配器"))->setChecked(true);
    child<QComboBox>(window, QStringLiteral("组合框_适配器波特率"))
        ->setCurrentText(QStringLiteral("自动"));
    child<QPushButton>(window, QStringLiteral("按钮_设置"))->click();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(setup(SetupKey::source), QStringLiteral("OBD-II适配器"));
    EXPECT_EQ(setup(SetupKey::adapterBaud), QStringLiteral("自动"));
    EXPECT_EQ(readSourceChoice(m_program.path()).adapterBaud, 0);
}

TEST_F(SettingsWindowTest, ConfirmWritesEveryKeyAndAppliesAtOnce)
{
    // The option starts off, so it is turned on first; otherwise the later check that confirming
    // switched it off would pass without any effect.
    m_options.setFaultSoundEnabled(true);
    SettingsWindow window(m_files, m_options, m_sound);
    followPort(window);
    QSignalSpy played(&m_sound, &SoundPlayer::playRequested);

    child<QCheckBox>(window, kAutostartReception)->setChecked(false);
    child<QCheckBox>(window, kFaultSound)->setChecked(false);
    child<QRadioButton>(window, kStandard)->setChecked(true);
    // The trailing space is deliberate input: it must reach both the file and the main window's
    // port box untrimmed.
    child<QLineEdit>(window, kPort)->setText(QStringLiteral("COM7 "));
    child<QPushButton>(window, QStringLiteral("按钮_设置"))->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(setup(SetupKey::autostartProgram), QStringLiteral("真"));
    EXPECT_EQ(setup(SetupKey::autostartReception), QStringLiteral("假"));
    EXPECT_EQ(setup(SetupKey::faultSound), QStringLiteral("假"));
    EXPECT_EQ(setup(SetupKey::standardView), QStringLiteral("真"));
    EXPECT_EQ(setup(SetupKey::instrumentView), QStringLiteral("假"));
    // The exact bytes fix the key order and the LF line ends of a newly created file. Keys whose
    // controls were not touched are written too, here the source and its rate.
    EXPECT_EQ(
        fileBytes(iniPath()),
        QByteArray("[setup]\n开机自启动行车软件=真\n开机自启动端口接收=假\n故障代码声音提醒=假\n"
                   "标准界面=真\n仪表界面=假\n端口号=COM7 \n数据来源=行车电脑\n"
                   "适配器波特率=38400\n"));

    EXPECT_EQ(m_mainPort.text(), QStringLiteral("COM7 "));
    EXPECT_FALSE(m_options.faultSoundEnabled());
    // Confirming plays the sound once even though the fault sound has just been switched off.
    ASSERT_EQ(played.count(), 1);
    EXPECT_EQ(played.at(0).at(0).toString(), m_program.filePath(QStringLiteral("media.wav")));

    // With no ini the program's autostart box opens checked and this test leaves it so, which is
    // why confirming creates the entry.
    EXPECT_EQ(fileBytes(entryPath()),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Ordavia\n"
                             "Exec=%1/velmaro42\n")
                  .arg(m_program.path())
                  .toUtf8());
}

TEST_F(SettingsWindowTest, ConfirmKeepsTheRestOfTheFileAndRemovesTheAutostartEntry)
{
    // [setup] comes last and has only two of the keys. Those stay in place among the comments, and
    // the missing ones are appended with the file's own CRLF ends, so the expected result is the
    // old bytes plus six lines.
    const QByteArray before(
        "; 用户设置\r\n[other]\r\nk=v\r\n\r\n[setup]\r\n端口号=2\r\n"
        "; 注释\r\n标准界面=真\r\n");
    writeIni(before);
    // The entry must exist beforehand, or its absence after confirming would prove nothing.
    ASSERT_TRUE(setStartWithSystem(true, m_program.path()));
    ASSERT_TRUE(QFile::exists(entryPath()));

    SettingsWindow window(m_files, m_options, m_sound);
    followPort(window);
    child<QCheckBox>(window, kAutostartProgram)->setChecked(false);
    child<QPushButton>(window, QStringLiteral("按钮_设置"))->click();

    EXPECT_EQ(fileBytes(iniPath()),
              before +
                  "开机自启动行车软件=假\r\n开机自启动端口接收=真\r\n故障代码声音提醒=真\r\n"
                  "仪表界面=假\r\n数据来源=行车电脑\r\n适配器波特率=38400\r\n");
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_TRUE(m_options.faultSoundEnabled());
    EXPECT_EQ(m_mainPort.text(), QStringLiteral("2"));
}

TEST_F(SettingsWindowTest, ConfirmGoesOnWhenNothingCanBeWritten)
{
    // This folder is never created, so the ini can be neither read nor written. It has to be set
    // before the window is built. The port, the option and the sound must still take effect.
    m_files.programFolder = m_program.filePath(QStringLiteral("gone"));
    SettingsWindow window(m_files, m_options, m_sound);
    followPort(window);
    child<QLineEdit>(window, kPort)->setText(QStringLiteral("5"));
    child<QPushButton>(window, QStringLiteral("按钮_设置"))->click();

    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(setupIniPath(m_files.programFolder)));
    EXPECT_EQ(m_mainPort.text(), QStringLiteral("5"));
    EXPECT_TRUE(m_options.faultSoundEnabled());
    EXPECT_EQ(m_sound.requestCount(), 1);
}

TEST_F(SettingsWindowTest, ConfirmOnAFullDiskKeepsTheFileAndSaysSo)
{
    const QByteArray before("[setup]\n端口号=2\n故障代码声音提醒=假\n; 注释\n[其他]\nx=1\n");
    writeIni(before);
    ScriptedDialogService dialogs;
    SettingsWindow window(m_files, m_options, m_sound);
    followPort(window);
    window.setDialogs(&dialogs);
    child<QLineEdit>(window, kPort)->setText(QStringLiteral("5"));
    {
        // The limit covers just the click; the closing brace lifts it before the checks run.
        WriteLimit full(0);
        child<QPushButton>(window, QStringLiteral("按钮_设置"))->click();
    }
    // A failed save must leave the old file whole, neither truncated nor partly updated with port
    // 5.
    EXPECT_EQ(fileBytes(iniPath()), before);
    ASSERT_EQ(dialogs.messages.size(), 1u) << "told once, not once per key";
    EXPECT_EQ(dialogs.messages[0],
              (MessageBoxRequest{
                  QStringLiteral("保存设置失败！\r\n\r\n") + QDir::toNativeSeparators(iniPath()),
                  QStringLiteral("错误"), MessageButtons::Ok, MessageIcon::Critical}));
}

TEST_F(SettingsWindowTest, CancelStoresNothing)
{
    const QByteArray before("[setup]\n端口号=2\n故障代码声音提醒=假\n");
    // Both ways out run through the same checks. The lambdas capture nothing, so they convert to
    // plain function pointers.
    const std::pair<const char *, void (*)(SettingsWindow &)> ways[] = {
        {"cancel button",
         [](SettingsWindow &w) {
             w.findChild<QPushButton *>(QStringLiteral("按钮_取消"))->click();
         }},
        {"close box", [](SettingsWindow &w) { w.close(); }},
    };
    for (const auto &[name, closeWindow] : ways) {
        writeIni(before);
        SettingsWindow window(m_files, m_options, m_sound);
        followPort(window);
        // QDialog rejects on close only while it is visible, and the visibility check below needs
        // a window that was shown. Rejected is also the result a fresh dialog has, so that value
        // alone would not show that the dialog was closed.
        window.show();
        child<QCheckBox>(window, kFaultSound)->setChecked(true);
        child<QRadioButton>(window, kStandard)->setChecked(true);
        child<QLineEdit>(window, kPort)->setText(QStringLiteral("9"));
        closeWindow(window);

        EXPECT_FALSE(window.isVisible()) << name;
        EXPECT_EQ(window.result(), QDialog::Rejected) << name;
        EXPECT_EQ(fileBytes(iniPath()), before) << name;
        // The box still holds the fixture's "1": neither the stored 2 nor the typed 9 was
        // announced.
        EXPECT_EQ(m_mainPort.text(), QStringLiteral("1")) << name;
        EXPECT_FALSE(m_options.faultSoundEnabled()) << name;
        EXPECT_EQ(m_sound.requestCount(), 0) << name;
        EXPECT_FALSE(QFile::exists(entryPath())) << name;
    }
}

TEST(StartWithSystem, ExecValueQuotesAndEscapesThePath)
{
    // Two layers of escaping meet here. A space, quote, dollar or backslash makes the path quoted,
    // and inside the quotes the last three get a backslash; the desktop file's own string rule
    // then doubles each backslash. So $ ends up behind two backslashes, and a single backslash
    // becomes two, then four. A percent sign is doubled because it starts a field code, but needs
    // no quotes, and neither do Chinese characters.
    const std::pair<const char *, const char *> cases[] = {
        {"/opt/ordavia/velmaro42", "/opt/ordavia/velmaro42"},
        {"/home/a b/velmaro42", "\"/home/a b/velmaro42\""},
        {"/x/$HOME\"q/velmaro42", "\"/x/\\\\$HOME\\\\\"q/velmaro42\""},
        {"/x/a\\b/velmaro42", "\"/x/a\\\\\\\\b/velmaro42\""},
        {"/x/100%/velmaro42", "/x/100%%/velmaro42"},
        {"/程序/velmaro42", "/程序/velmaro42"},
    };
    for (const auto &[path, exec] : cases)
        EXPECT_EQ(desktopExecValue(QString::fromUtf8(path)), QString::fromUtf8(exec)) << path;
}

}  // namespace
