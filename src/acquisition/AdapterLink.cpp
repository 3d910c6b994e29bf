#include "acquisition/AdapterLink.h"

#include <QTime>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Deadlines are seconds or tenths of seconds away: a timer a millisecond
// late does not matter, one early only sets itself again.
constexpr double kLongestWaitMs = 60'000;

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
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_running) handle(m_driver.tick(now()));
    });
}

double AdapterLink::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void AdapterLink::start()
{
    m_running = true;
    handle(m_driver.start(now()));
}

void AdapterLink::stop()
{
    m_running = false;
    m_timer.stop();
}

void AdapterLink::bytesArrived(std::string_view bytes)
{
    if (!m_running) return;
    handle(m_driver.received(bytes, now()));
}

void AdapterLink::handle(std::string command)
{
    dispatch(std::move(command));
    schedule();
}

void AdapterLink::schedule()
{
    const std::optional<double> due = m_running ? m_driver.nextDeadline() : std::nullopt;
    if (!due) {
        m_timer.stop();
        return;
    }
    // Most calls leave the deadline where it was (a piece of an answer).
    if (m_timer.isActive() && *due == m_armedFor) return;
    m_armedFor = *due;
    const double ms = std::clamp(std::ceil((*due - now()) * 1000), 0.0, kLongestWaitMs);
    m_timer.start(static_cast<int>(ms));
}

void AdapterLink::dispatch(std::string command)
{
    // The driver has given up: no more ticks until it starts again.
    if (m_driver.state() == ObdState::Failed) stop();
    // The events first: a frame ends a cycle before the next one's command
    // goes out. A slot may stop the link (reception ended) or start it
    // again (the next baud rate).
    const bool running = m_running;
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
        if (running && !m_running) return;  // stopped: the rest is no one's
    }
    if (!command.empty() && m_running) emit commandReady(QByteArray::fromStdString(command));
}
