#pragma once

#include "common/ProgramFiles.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class DialogService;
class SoundPlayer;
class UserOptions;

/// The settings window ("设置窗口"): shows setup.ini when it is built and
/// writes it back on "确认并返回". Built anew each time it opens.
class SettingsWindow : public QDialog {
    Q_OBJECT

public:
    /// "确认并返回" sets the fault-code sound of @p options at once.
    SettingsWindow(const ProgramFiles &files, UserOptions &options, SoundPlayer &sound,
                   QWidget *parent = nullptr);

    /// Builds the window, runs it modally and returns QDialog's result.
    /// @p portConfirmed receives the confirmed port number (the main window
    /// puts it into its port box).
    /// @p sourceConfirmed runs once the source and baud rate are stored.
    static int run(const ProgramFiles &files, UserOptions &options, SoundPlayer &sound,
                   QWidget *parent, DialogService *dialogs = nullptr,
                   const std::function<void(const QString &)> &portConfirmed = {},
                   const std::function<void()> &sourceConfirmed = {});

    /// Where a setup.ini that could not be written is reported; null: nowhere.
    void setDialogs(DialogService *dialogs) { m_dialogs = dialogs; }

signals:
    /// "确认并返回" stored @p port as the default port number.
    void portConfirmed(const QString &port);
    /// "确认并返回" stored the source and the adapter's baud rate.
    void sourceConfirmed();

public slots:
    /// Fills the controls from setup.ini.
    void showSettings();
    /// 按钮_设置: stores every setting, applies the start-with-system entry
    /// and the sound switch, plays media.wav and closes.
    void applySettings();
    /// 按钮_取消 (and the close box): closes, storing nothing.
    void cancelSettings();

private:
    void buildControls();

    const ProgramFiles m_files;
    UserOptions &m_options;
    DialogService *m_dialogs = nullptr;
    SoundPlayer &m_sound;

    QGroupBox *分组框1 = nullptr;
    QGroupBox *分组框4 = nullptr;
    QLabel *标签_端口号 = nullptr;
    QLineEdit *编辑框_端口号 = nullptr;
    QCheckBox *选择框_故障代码声音提醒 = nullptr;
    QGroupBox *分组框3 = nullptr;
    QCheckBox *选择框_开机自启动行车软件 = nullptr;
    QCheckBox *选择框_开机自启动端口接收 = nullptr;
    QGroupBox *分组框2 = nullptr;
    QRadioButton *单选框_标准界面 = nullptr;
    QRadioButton *单选框_仪表界面 = nullptr;
    QGroupBox *分组框_数据来源 = nullptr;
    QRadioButton *单选框_行车电脑 = nullptr;
    QRadioButton *单选框_适配器 = nullptr;
    QLabel *标签_适配器波特率 = nullptr;
    QComboBox *组合框_适配器波特率 = nullptr;
    QPushButton *按钮_设置 = nullptr;
    QPushButton *按钮_取消 = nullptr;
};
