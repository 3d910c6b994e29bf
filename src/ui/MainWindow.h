#pragma once

#include <QMainWindow>

class QSerialPort;
class DialogService;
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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    SharedState &m_state;
    DialogService &m_dialogs;
    QSerialPort *m_serialPort = nullptr;  // 串口_接收
};
