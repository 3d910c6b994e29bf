#pragma once

#include "obd/ObdDriver.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <string_view>

/// The OBD-II adapter's driver run on the event loop: a timer for its
/// timeouts, the steady clock for its time, the local clock for its frames.
/// It owns no port: what it has to write comes out of commandReady, what
/// the port received goes in through bytesArrived. The timer is set for the
/// driver's next deadline only, so a link whose answers come in time never
/// wakes the program for it.
class AdapterLink : public QObject {
    Q_OBJECT

public:
    explicit AdapterLink(QObject *parent = nullptr);

    /// Starts (again) from the adapter's reset.
    void start();
    void stop();
    bool isRunning() const { return m_running; }
    void bytesArrived(std::string_view bytes);

    /// Asks for the stored and pending codes, or for their clearing; false
    /// while the adapter is not connected to the car.
    bool readCodes() { return m_driver.readCodes(); }
    bool clearCodes() { return m_driver.clearCodes(); }

signals:
    void commandReady(const QByteArray &command);
    void frameReady(const QByteArray &frameText);
    void connected();
    /// The adapter does not answer, or only with garbage.
    void noAnswer();
    /// The adapter found no bus to the car; @p detail is its own word for it.
    void cannotConnect(const QString &detail);
    /// The adapter fell silent while polling and is being set up anew.
    void lost();
    void storedCodesRead(const QStringList &stored);
    void faultCodesRead(const QStringList &stored, const QStringList &pending, bool ok);
    void faultCodesCleared(bool ok);
    void vehicleIdRead(const QString &vin);

private:
    void handle(std::string command);
    void dispatch(std::string command);
    /// Sets the timer for the driver's next deadline, or stops it.
    void schedule();
    static double now();

    ObdDriver m_driver;
    QTimer m_timer;
    bool m_running = false;
    double m_armedFor = 0;  // the deadline the running timer is set for
};
