#pragma once

#include "components/DialogService.h"
#include "frame/FrameInput.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>

class AdapterLink;
class DialogService;
class LiveSession;
class LiveViews;

/// The device reception reads: the trip computer's frames, or an
/// ELM327-compatible OBD-II adapter polled for the car's standard values.
enum class ReceptionSource { TripComputer, Adapter };

/// Where reception stands. Starting: the user is being asked whether to give
/// up what is shown, or the port is being opened.
enum class ReceptionState { Off, Starting, Receiving };

/// The controls reception reads and drives; the main window implements it.
class ReceptionView {
public:
    virtual ~ReceptionView() = default;
    /// Shows @p state on the reception buttons (serial page and instrument
    /// panel): "启动" while off, "关闭" otherwise.
    virtual void showReceptionState(ReceptionState state) = 0;
    /// What the user chose in the port box and the baud-rate list.
    virtual QString portText() const = 0;
    virtual QString baudText() const = 0;
    /// The port-state and activity parts of the status bar.
    virtual void showPortState(const QString &text) = 0;
    virtual void showActivity(const QString &text) = 0;
    /// Receiving: the annotation timer runs, replay and save are disabled;
    /// stopped: the other way round.
    virtual void setReceiving(bool receiving) = 0;
    /// Ends a replay or list load still reading a data file.
    virtual void stopDataFileReading() = 0;
};

/// The status bar's activity text of reception: @p activity, then how many
/// frames were set aside as impossible, when any were.
QString receptionActivityText(const QString &activity, long long framesSetAside);

/// Reception from the trip computer or an OBD-II adapter: one toggle started and stopped from the
/// serial page, the instrument panel and start-up. Its state is its own and
/// the buttons show it: off (also after a port that did not open or a start
/// the user cancelled), starting, receiving. Received bytes go, in order, to
/// the live session, which this reception claims while it runs; an adapter's
/// values arrive there as frame texts, one a poll cycle. The serial port
/// (串口_接收) is its own: no one else opens, writes or closes it.
class SerialReception : public QObject, public FrameSource {
    Q_OBJECT

public:
    SerialReception(LiveSession &session, ReceptionView &view, LiveViews &live,
                    DialogService &dialogs, QObject *parent = nullptr);

    void toggleReception();
    bool isReceiving() const { return m_port->isOpen(); }
    ReceptionState state() const { return m_receptionState; }
    /// Ends a running reception as the stop button does (a save asks for
    /// this before its file dialog); off or pending, nothing changes.
    void stopReceiving();
    /// Another source takes the live session: reception stops.
    void stopFeeding() override { stopReceiving(); }

    /// The device the next start reads. For the adapter, @p adapterBaud is
    /// its baud rate, or 0 to try kAdapterBaudRates in turn; the view's baud
    /// rate is then not used (it is the trip computer's).
    void setSource(ReceptionSource source, int adapterBaud);
    ReceptionSource source() const { return m_source; }

    /// Whether reception reads an adapter now, its port open.
    bool talkingToAdapter() const;
    /// Asks the adapter for the stored and pending codes (faultCodesRead
    /// follows), or to clear them (faultCodesCleared follows; the caller
    /// has asked the user first: it also resets the readiness monitors).
    /// False when not receiving from an adapter connected to the car.
    bool readFaultCodes();
    bool clearFaultCodes();

signals:
    /// The codes read on request; @p ok false: the read failed (both lists
    /// are then empty, which is no word on the car's codes).
    void faultCodesRead(QStringList stored, QStringList pending, bool ok);
    void faultCodesCleared(bool ok);
    void vehicleIdRead(QString vin);

private:
    void start();
    void stop();
    void setState(ReceptionState state);
    /// Shows reception as stopped (captions, status, timer, buttons, trip
    /// start values); the port is already closed or closing.
    void showStopped();
    /// The message of a port that did not open: which port, why, and where
    /// the port is set.
    MessageBoxRequest startFailureMessage(const QString &device) const;
    void bytesArrived();
    void writeCommand(const QByteArray &command);
    void portFailed(QSerialPort::SerialPortError error);
    bool adapterMode() const { return m_source == ReceptionSource::Adapter; }
    QList<int> adapterBaudRates() const;
    void adapterFrame(const QByteArray &frameText);
    void adapterSilent();
    void adapterCannotConnect(const QString &detail);

    LiveSession &m_session;
    ReceptionView &m_view;
    LiveViews &m_live;
    DialogService &m_dialogs;
    QSerialPort *m_port;
    AdapterLink *m_adapter;
    ReceptionState m_receptionState = ReceptionState::Off;
    ReceptionSource m_source = ReceptionSource::TripComputer;
    int m_adapterBaud = 0;
    int m_baudTurn = 0;  // the adapter's baud rate tried now
};
