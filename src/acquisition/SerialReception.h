#pragma once

#include <QObject>
#include <QSerialPort>

class DialogService;
class LiveDisplay;
class StatusBar;
struct MainWindowControls;
struct SharedState;

/// Reception from the trip computer: one toggle started and stopped from the
/// serial page, the instrument panel and start-up. The state is the caption
/// of 按钮_串口: "启动" is off; "关闭" is receiving, or pending when the port
/// did not open or the user cancelled. Received bytes go one by one, in
/// order, to the frame assembler.
class SerialReception : public QObject {
    Q_OBJECT

public:
    SerialReception(SharedState &state, MainWindowControls &controls, StatusBar &statusBar,
                    LiveDisplay &live, DialogService &dialogs, QSerialPort &port,
                    QObject *parent = nullptr);

    void toggleReception();
    bool isReceiving() const { return m_port.isOpen(); }

private:
    void start();
    void stop();
    /// Shows reception as stopped (captions, status, timer, buttons, trip
    /// start values); the port is already closed or closing.
    void showStopped();
    /// The port closes while the captions still say reception runs: someone
    /// else closed it (a save does), so the window must stop saying so.
    void portClosing();
    /// The message of a port that did not open: which port, why, and where
    /// the port is set.
    QString startFailureText(const QString &device) const;
    void setCaptions(const QString &caption);
    void bytesArrived();
    void portFailed(QSerialPort::SerialPortError error);

    SharedState &m_state;
    MainWindowControls &m_c;
    StatusBar &m_statusBar;
    LiveDisplay &m_live;
    DialogService &m_dialogs;
    QSerialPort &m_port;
};
