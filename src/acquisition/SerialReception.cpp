#include "acquisition/SerialReception.h"

#include "acquisition/AdapterLink.h"
#include "acquisition/LiveSession.h"
#include "acquisition/PortRights.h"
#include "components/DialogService.h"
#include "components/MessageCatalogue.h"
#include "components/PortSettings.h"
#include "frame/LiveViews.h"
#include "frame/ReceiveText.h"

#include <chrono>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
const QString kPortClosed = QStringLiteral("  关  闭");
const QString kStopped = QStringLiteral("停止接收");
const QString kReceiving = QStringLiteral("正在接收行车电脑数据。。。");
const QString kAdapterConnecting = QStringLiteral("正在连接OBD-II适配器。。。");
const QString kAdapterReceiving = QStringLiteral("正在接收OBD-II适配器数据。。。");

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif
}  // namespace

SerialReception::SerialReception(LiveSession &session, ReceptionView &view, LiveViews &live,
                                 DialogService &dialogs, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_view(view),
      m_live(live),
      m_dialogs(dialogs),
      m_port(new QSerialPort(this)),
      m_adapter(new AdapterLink(this))
{
    m_port->setObjectName(QStringLiteral("串口_接收"));
    connect(m_port, &QSerialPort::readyRead, this, &SerialReception::bytesArrived);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialReception::portFailed);

    connect(m_adapter, &AdapterLink::commandReady, this,
            [this](const QByteArray &command) { writeCommand(command); });
    connect(m_adapter, &AdapterLink::frameReady, this, &SerialReception::adapterFrame);
    connect(m_adapter, &AdapterLink::connected, this,
            [this] { m_view.showActivity(kAdapterReceiving); });
    connect(m_adapter, &AdapterLink::noAnswer, this, &SerialReception::adapterSilent);
    connect(m_adapter, &AdapterLink::cannotConnect, this, &SerialReception::adapterCannotConnect);
    connect(m_adapter, &AdapterLink::lost, this,
            [this] { m_view.showActivity(QStringLiteral("适配器无应答，正在重新连接。。。")); });
    connect(m_adapter, &AdapterLink::faultCodesRead, this, &SerialReception::faultCodesRead);
    connect(m_adapter, &AdapterLink::faultCodesCleared, this, &SerialReception::faultCodesCleared);
    connect(m_adapter, &AdapterLink::vehicleIdRead, this, &SerialReception::vehicleIdRead);
}

void SerialReception::setSource(ReceptionSource source, int adapterBaud)
{
    m_source = source;
    m_adapterBaud = adapterBaud;
}

QList<int> SerialReception::adapterBaudRates() const
{
    if (m_adapterBaud > 0) return {m_adapterBaud};
    return QList<int>(kAdapterBaudRates.begin(), kAdapterBaudRates.end());
}

bool SerialReception::talkingToAdapter() const
{
    return adapterMode() && m_port->isOpen();
}

bool SerialReception::readFaultCodes()
{
    return talkingToAdapter() && m_adapter->readCodes();
}

bool SerialReception::clearFaultCodes()
{
    return talkingToAdapter() && m_adapter->clearCodes();
}

void SerialReception::toggleReception()
{
    if (m_receptionState == ReceptionState::Off)
        start();
    else
        stop();
}

void SerialReception::start()
{
    // Replayed lines must not mix with received ones, and nothing may read
    // on under the question.
    m_view.stopDataFileReading();
    setState(ReceptionState::Starting);
    if (!m_live.receiveText().isEmpty()) {
        const MessageAnswer answer = m_dialogs.showMessage(messageBox(Msg::DiscardForReception));
        if (answer != MessageAnswer::Ok) {
            // Nothing was started: the buttons offer the start again.
            setState(ReceptionState::Off);
            return;
        }
        m_live.resetCurvesAndFields();
    }
    // The check of the frames starts anew with the reception, and with it
    // the count of the frames it sets aside.
    m_session.begin(*this);

    const auto device = serialDeviceForPortText(m_view.portText(), kWindows);
    m_port->setPortName(device.value_or(QString()));
    m_baudTurn = 0;
    m_port->setBaudRate(adapterMode() ? adapterBaudRates().front()
                                      : baudRateForText(m_view.baudText()));
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setFlowControl(QSerialPort::NoFlowControl);

    // The adapter is written to (its commands); the trip computer only sends.
    if (device && m_port->open(adapterMode() ? QIODevice::ReadWrite : QIODevice::ReadOnly)) {
        m_view.showPortState(QStringLiteral("启  动"));
        m_view.showActivity(adapterMode() ? kAdapterConnecting : QStringLiteral("接收中。。。"));
        setState(ReceptionState::Receiving);
        m_view.setReceiving(true);
        if (adapterMode()) m_adapter->start();
        return;
    }
    m_dialogs.showMessage(startFailureMessage(device.value_or(QString())));
    // The port is closed: the buttons say so, as the status bar does, and
    // the next click tries the start again.
    setState(ReceptionState::Off);
    m_view.showPortState(kPortClosed);
    m_view.showActivity(kStopped);
    m_session.end(*this);
}

MessageBoxRequest SerialReception::startFailureMessage(const QString &device) const
{
    const QString portText = m_view.portText().trimmed();
    QString reason;
    if (device.isEmpty()) {
        reason = portText.isEmpty() ? QStringLiteral("没有填写端口号")
                                    : QStringLiteral("“%1”不是端口号或设备名").arg(portText);
    } else {
        switch (m_port->error()) {
            case QSerialPort::DeviceNotFoundError:
                reason = QStringLiteral("找不到该端口（行车电脑或串口线是否已接好？）");
                break;
            case QSerialPort::PermissionError:
                // The same error stands for a port in use: the device's own
                // rights tell which it is.
                if (const auto group = portGroupLackingRights(device))
                    reason = portRightsAdvice(*group);
                else
                    reason = QStringLiteral("没有权限打开该端口，或端口正被其他程序使用");
                break;
            case QSerialPort::OpenError:
                reason = QStringLiteral("该端口已被打开");
                break;
            default:
                reason = QStringLiteral("系统报告：") + m_port->errorString();
                break;
        }
    }
    return messageBox(Msg::PortStartFailed,
                      {device.isEmpty() ? QStringLiteral("（无）") : device, reason});
}

void SerialReception::stop()
{
    setState(ReceptionState::Off);
    m_adapter->stop();
    m_port->close();
    showStopped();
}

void SerialReception::setState(ReceptionState state)
{
    m_receptionState = state;
    m_view.showReceptionState(state);
}

void SerialReception::stopReceiving()
{
    if (m_port->isOpen()) stop();
}

QString receptionActivityText(const QString &activity, long long framesSetAside)
{
    if (framesSetAside <= 0) return activity;
    return activity + QStringLiteral("（已剔除 %1 帧不可能为真的数据）").arg(framesSetAside);
}

void SerialReception::showStopped()
{
    m_view.showPortState(kPortClosed);
    m_view.showActivity(receptionActivityText(kStopped, m_session.check().setAside()));
    m_view.setReceiving(false);
    m_session.resetTrip();
    m_session.end(*this);
}

void SerialReception::bytesArrived()
{
    // Whatever the port has is handled byte by byte, in order, and the event
    // loop runs again between reads: the window repaints on its own tick.
    if (adapterMode()) {
        // An answer comes in small pieces, several a request: a piece is
        // read without an allocation, whatever is more in one go as well.
        char piece[512];
        const qint64 n = m_port->read(piece, sizeof piece);
        if (n <= 0) return;
        if (m_port->bytesAvailable() == 0) {
            m_adapter->bytesArrived(std::string_view(piece, static_cast<std::size_t>(n)));
            return;
        }
        const QByteArray bytes = QByteArray(piece, n) + m_port->readAll();
        m_adapter->bytesArrived(std::string_view(bytes.constData(), bytes.size()));
        return;
    }
    const QByteArray bytes = m_port->readAll();
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    m_session.feedBytes(*this, std::string_view(bytes.constData(), bytes.size()), now);
    if (!m_live.receiveText().isEmpty())
        m_view.showActivity(receptionActivityText(kReceiving, m_session.check().setAside()));
}

void SerialReception::writeCommand(const QByteArray &command)
{
#ifdef Q_OS_UNIX
    // Written straight to the device when nothing waits before it: the
    // port's own write goes out on the device's writable turn in the event
    // loop, which costs a few more turns of it for every request. A command
    // is a few bytes; what the device does not take at once, or an error,
    // is left to the port's write, which reports it as always.
    if (m_port->bytesToWrite() == 0) {
        const ssize_t n = ::write(m_port->handle(), command.constData(),
                                  static_cast<std::size_t>(command.size()));
        if (n == command.size()) return;
        if (n > 0) {
            m_port->write(command.constData() + n, command.size() - n);
            return;
        }
    }
#endif
    m_port->write(command);
}

void SerialReception::portFailed(QSerialPort::SerialPortError error)
{
    // An adapter unplugged while receiving (a resource error; a read error
    // that the port would otherwise raise over and over): keep every line
    // received, show reception as stopped, and say so.
    const bool portGone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    if (!portGone || !m_port->isOpen()) return;
    if (m_port->bytesAvailable() > 0) bytesArrived();
    stop();
    m_dialogs.showMessage(messageBox(Msg::PortLost));
}

void SerialReception::adapterFrame(const QByteArray &frameText)
{
    m_session.feedLine(*this, std::string_view(frameText.constData(), frameText.size()));
    m_view.showActivity(receptionActivityText(kAdapterReceiving, m_session.check().setAside()));
}

void SerialReception::adapterSilent()
{
    // The next baud rate, when there is one to try; the port stays open.
    const QList<int> rates = adapterBaudRates();
    if (++m_baudTurn < rates.size()) {
        m_port->setBaudRate(rates[m_baudTurn]);
        m_view.showActivity(
            QStringLiteral("适配器无应答，改用 %1 波特率重试。。。").arg(rates[m_baudTurn]));
        m_adapter->start();
        return;
    }
    const QString port =
        serialDeviceForPortText(m_view.portText(), kWindows).value_or(m_port->portName());
    stop();
    QStringList tried;
    for (const int rate : rates) tried << QString::number(rate);
    m_dialogs.showMessage(
        messageBox(Msg::AdapterNoAnswer, {port, tried.join(QStringLiteral("、"))}));
    m_view.showActivity(QStringLiteral("适配器无应答"));
}

void SerialReception::adapterCannotConnect(const QString &detail)
{
    // The ignition is most likely off: the port stays open while the user
    // decides, and a retry starts from the adapter's reset.
    m_view.showActivity(QStringLiteral("适配器无法连接车辆"));
    const QString said = detail.isEmpty() ? QStringLiteral("没有找到车辆的通信协议") : detail;
    const MessageAnswer answer =
        m_dialogs.showMessage(messageBox(Msg::AdapterCannotConnect, {said}));
    if (!m_port->isOpen()) return;  // unplugged under the question
    if (answer == MessageAnswer::Yes) {
        m_view.showActivity(kAdapterConnecting);
        m_adapter->start();
    } else {
        stop();
    }
}
