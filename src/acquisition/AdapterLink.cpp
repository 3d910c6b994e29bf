#include "acquisition/AdapterLink.h"

#include <QTime>

#include <chrono>

namespace {

// Timeouts are seconds long; a tenth of a second is close enough.
constexpr int kTickMs = 100;

QStringList listOf(const std::vector<std::string> &codes)
{
    QStringList out;
    for (const std::string &c : codes) out << QString::fromStdString(c);
    return out;
}

}  // namespace

AdapterLink::AdapterLink(QObject *parent)
    : QObject(parent), m_driver([] {
          const QTime t = QTime::currentTime();
          return std::pair{t.hour(), t.minute()};
      })
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { handle(m_driver.tick(now())); });
}

double AdapterLink::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AdapterLink::start()
{
    m_timer.start();
    handle(m_driver.start(now()));
}

void AdapterLink::stop()
{
    m_timer.stop();
}

void AdapterLink::bytesArrived(const QByteArray &bytes)
{
    if (!m_timer.isActive()) return;
    handle(m_driver.received(std::string_view(bytes.constData(), bytes.size()), now()));
}

void AdapterLink::handle(std::string command)
{
    // The driver has given up: no more ticks until it starts again.
    if (m_driver.state() == ObdState::Failed) m_timer.stop();
    // The events first: a frame ends a cycle before the next one's command
    // goes out. A slot may stop the link (reception ended) or start it
    // again (the next baud rate).
    const bool running = m_timer.isActive();
    for (const ObdEvent &e : m_driver.takeEvents()) {
        switch (e.kind) {
            case ObdEvent::Kind::State:
                if (e.state == ObdState::Connected) emit connected();
                break;
            case ObdEvent::Kind::Error:
                if (e.error == ObdError::NoAnswer)
                    emit noAnswer();
                else if (e.error == ObdError::CannotConnect)
                    emit cannotConnect(QString::fromStdString(e.text));
                else
                    emit lost();
                break;
            case ObdEvent::Kind::VehicleId:
                emit vehicleIdRead(QString::fromStdString(e.text));
                break;
            case ObdEvent::Kind::StoredCodes:
                emit storedCodesRead(listOf(e.stored));
                break;
            case ObdEvent::Kind::Codes:
                emit faultCodesRead(listOf(e.stored), listOf(e.pending), e.ok);
                break;
            case ObdEvent::Kind::Cleared:
                emit faultCodesCleared(e.ok);
                break;
            case ObdEvent::Kind::Frame:
                emit frameReady(QByteArray::fromStdString(e.text));
                break;
        }
        if (running && !m_timer.isActive()) return;  // stopped: the rest is no one's
    }
    if (!command.empty() && m_timer.isActive())
        emit commandReady(QByteArray::fromStdString(command));
}
