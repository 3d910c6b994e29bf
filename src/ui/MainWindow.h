#pragma once

#include "ui/MainMenus.h"
#include "ui/MainWindowControls.h"

#include <QMainWindow>
#include <QTimer>

class DialogService;
class LiveDisplay;
class QSerialPort;
class StatusBar;
struct SharedState;

/// The program's main window. Its handlers stay thin: each calls a named
/// routine of the subsystem it serves.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(SharedState &state, DialogService &dialogs, QWidget *parent = nullptr);
    /// Closing steps: the serial port, then the open data file.
    ~MainWindow() override;

    /// Asks "您确定离开吗？"; true when the window may close.
    bool confirmClose();

    /// Ends the program at once, without a question (menu "退出" and the
    /// instrument panel's exit button). The closing steps run when the
    /// window is destroyed after the message loop has returned.
    void endProgram();

    void showStandardView();
    void showInstrumentView();
    /// Places the controls for the current client area.
    void layOut();
    /// The client area the layout works with: below the menu bar, status
    /// bar included.
    QSize clientSize() const;

    LiveDisplay &liveDisplay() { return *m_live; }
    const MainWindowControls &controls() const { return m_c; }
    const MainMenus &menus() const { return m_menus; }
    StatusBar *statusBar1() const { return m_statusBar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void setFixedBorder(bool fixed);

    SharedState &m_state;
    DialogService &m_dialogs;
    MainWindowControls m_c;
    MainMenus m_menus;
    StatusBar *m_statusBar = nullptr;     // 状态条1
    QSerialPort *m_serialPort = nullptr;  // 串口_接收
    LiveDisplay *m_live = nullptr;
    QTimer m_hintTimer;
};
