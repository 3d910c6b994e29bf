#include "settings/SettingsWindow.h"
#include "components/PortSettings.h"

#include "common/UserOptions.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/PortPicker.h"
#include "components/SoundPlayer.h"
#include "components/WidgetFactory.h"
#include "components/WindowPlacement.h"
#include "settings/SetupIni.h"
#include "settings/StartWithSystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using widgets::make;

SettingsWindow::SettingsWindow(const ProgramFiles &files, UserOptions &options, SoundPlayer &sound,
                               QWidget *parent)
    : QDialog(parent), m_files(files), m_options(options), m_sound(sound)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(QStringLiteral("设置窗口"));
    setModal(true);
    setGeometry(50, 50, 401, 300);
    setFixedSize(401, 300);
    buildControls();
    centreOverParent(this);

    connect(按钮_设置, &QPushButton::clicked, this, &SettingsWindow::applySettings);
    connect(按钮_取消, &QPushButton::clicked, this, &SettingsWindow::cancelSettings);
    showSettings();
}

int SettingsWindow::run(const ProgramFiles &files, UserOptions &options, SoundPlayer &sound,
                        QWidget *parent, DialogService *dialogs,
                        const std::function<void(const QString &)> &portConfirmed,
                        const std::function<void()> &sourceConfirmed)
{
    SettingsWindow window(files, options, sound, parent);
    window.setDialogs(dialogs);
    if (portConfirmed) connect(&window, &SettingsWindow::portConfirmed, &window, portConfirmed);
    if (sourceConfirmed)
        connect(&window, &SettingsWindow::sourceConfirmed, &window, sourceConfirmed);
    return window.exec();
}

void SettingsWindow::buildControls()
{
    分组框1 = make<QGroupBox>(this, u"分组框1", QRect(4, 6, 388, 190));
    分组框4 = make<QGroupBox>(分组框1, u"分组框4", QRect(8, 8, 372, 40));
    标签_端口号 =
        make<QLabel>(分组框4, u"标签_端口号", QRect(8, 10, 78, 24), QStringLiteral("默认端口号："));
    编辑框_端口号 = make<QLineEdit>(分组框4, u"编辑框_端口号", QRect(88, 12, 118, 20));
    new PortPicker(编辑框_端口号);
    选择框_故障代码声音提醒 =
        make<QCheckBox>(分组框4, u"选择框_故障代码声音提醒", QRect(220, 8, 146, 24),
                        QStringLiteral("故障代码声音提醒"));

    分组框3 =
        make<QGroupBox>(分组框1, u"分组框3", QRect(7, 59, 184, 64), QStringLiteral("开机自启动"));
    选择框_开机自启动行车软件 = make<QCheckBox>(分组框3, u"选择框_开机自启动行车软件",
                                                QRect(10, 25, 82, 24), QStringLiteral("行车软件"));
    选择框_开机自启动端口接收 = make<QCheckBox>(分组框3, u"选择框_开机自启动端口接收",
                                                QRect(96, 25, 82, 24), QStringLiteral("端口接收"));

    分组框2 = make<QGroupBox>(分组框1, u"分组框2", QRect(197, 59, 184, 64), QStringLiteral("视图"));
    单选框_标准界面 = make<QRadioButton>(分组框2, u"单选框_标准界面", QRect(10, 25, 82, 24),
                                         QStringLiteral("标准界面"));
    单选框_仪表界面 = make<QRadioButton>(分组框2, u"单选框_仪表界面", QRect(96, 25, 82, 24),
                                         QStringLiteral("仪表界面"));

    // The source: the trip computer, or an OBD-II adapter on the same port.
    分组框_数据来源 = make<QGroupBox>(分组框1, u"分组框_数据来源", QRect(7, 127, 374, 56),
                                      QStringLiteral("数据来源"));
    单选框_行车电脑 = make<QRadioButton>(分组框_数据来源, u"单选框_行车电脑", QRect(10, 25, 82, 24),
                                         kSourceTripComputer.toString());
    单选框_适配器 = make<QRadioButton>(分组框_数据来源, u"单选框_适配器", QRect(96, 25, 112, 24),
                                       kSourceAdapter.toString());
    标签_适配器波特率 = make<QLabel>(分组框_数据来源, u"标签_适配器波特率", QRect(212, 25, 64, 24),
                                     QStringLiteral("波特率："));
    组合框_适配器波特率 =
        make<QComboBox>(分组框_数据来源, u"组合框_适配器波特率", QRect(278, 26, 88, 22));
    for (int rate : kAdapterBaudRates) 组合框_适配器波特率->addItem(QString::number(rate));
    组合框_适配器波特率->addItem(kAutomaticBaudText.toString());

    按钮_设置 =
        make<QPushButton>(this, u"按钮_设置", QRect(63, 209, 89, 43), QStringLiteral("确认并返回"));
    按钮_取消 =
        make<QPushButton>(this, u"按钮_取消", QRect(225, 209, 89, 43), QStringLiteral("取消"));
}

void SettingsWindow::showSettings()
{
    const QString &folder = m_files.programFolder;
    // A switch is on unless it says "假": a missing file or key means on.
    const auto isOn = [&](QStringView key) { return readSetupValue(folder, key) != kSetupFalse; };
    选择框_开机自启动行车软件->setChecked(isOn(SetupKey::autostartProgram));
    选择框_开机自启动端口接收->setChecked(isOn(SetupKey::autostartReception));
    选择框_故障代码声音提醒->setChecked(isOn(SetupKey::faultSound));
    if (readSetupValue(folder, SetupKey::standardView) == kSetupTrue)
        单选框_标准界面->setChecked(true);
    else
        单选框_仪表界面->setChecked(true);
    编辑框_端口号->setText(readSetupValue(folder, SetupKey::portNumber));
    const SourceChoice source = readSourceChoice(folder);
    (source.adapter ? 单选框_适配器 : 单选框_行车电脑)->setChecked(true);
    组合框_适配器波特率->setCurrentIndex(组合框_适配器波特率->findText(
        source.adapterBaud == 0 ? kAutomaticBaudText.toString()
                                : QString::number(source.adapterBaud)));
}

void SettingsWindow::applySettings()
{
    // A refused autostart entry passes silently; a setup.ini that cannot be
    // written keeps its old contents and is reported once. The remaining
    // steps still run.
    const QString &folder = m_files.programFolder;
    bool saved = true;

    const bool startWithSystem = 选择框_开机自启动行车软件->isChecked();
    setStartWithSystem(startWithSystem, folder);
    saved &= writeSetupValue(folder, SetupKey::autostartProgram, setupSwitchText(startWithSystem));

    saved &= writeSetupValue(folder, SetupKey::autostartReception,
                             setupSwitchText(选择框_开机自启动端口接收->isChecked()));

    const bool faultSound = 选择框_故障代码声音提醒->isChecked();
    saved &= writeSetupValue(folder, SetupKey::faultSound, setupSwitchText(faultSound));
    m_options.setFaultSoundEnabled(faultSound);

    // Takes effect at the next start; the view on screen stays.
    const bool standard = 单选框_标准界面->isChecked();
    saved &= writeSetupValue(folder, SetupKey::standardView, setupSwitchText(standard));
    saved &= writeSetupValue(folder, SetupKey::instrumentView, setupSwitchText(!standard));

    const QString port = 编辑框_端口号->text();
    saved &= writeSetupValue(folder, SetupKey::portNumber, port);
    emit portConfirmed(port);

    saved &= writeSetupValue(
        folder, SetupKey::source,
        (单选框_适配器->isChecked() ? kSourceAdapter : kSourceTripComputer).toString());
    saved &= writeSetupValue(folder, SetupKey::adapterBaud, 组合框_适配器波特率->currentText());
    emit sourceConfirmed();

    if (!saved && m_dialogs)
        m_dialogs->showMessage(
            messageBox(Msg::SettingsNotSaved, {QDir::toNativeSeparators(setupIniPath(folder))}));

    m_sound.play(m_files.shipped() + QStringLiteral("/media.wav"));
    accept();
}

void SettingsWindow::cancelSettings()
{
    reject();
}
