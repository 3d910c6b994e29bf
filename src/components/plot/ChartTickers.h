#pragma once

#include <qcustomplot.h>

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>

// Tick labels in fixed notation with at least a given number of decimals,
// and more where a tick needs them: with 0 decimals a logarithmic axis over
// 1..2 would otherwise label 1.2, 1.4 and 1.6 all as "1".
template <class Ticker>
class FixedDecimalsTicker : public Ticker {
public:
    explicit FixedDecimalsTicker(int minimumDecimals) : m_minimumDecimals(minimumDecimals) {}

protected:
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override
    {
        QVector<double> ticks = Ticker::createTickVector(tickStep, range);
        m_decimals = m_minimumDecimals;
        // The ticker adds a tick beyond each end of the range; those are not shown.
        for (double tick : ticks)
            if (range.contains(tick)) m_decimals = std::max(m_decimals, decimalsOf(tick));
        return ticks;
    }

    QString getTickLabel(double tick, const QLocale &locale, QChar, int) override
    {
        return locale.toString(tick, 'f', m_decimals);
    }

private:
    static constexpr int kMostDecimals = 6;

    // Decimals that write @p value exactly, up to kMostDecimals.
    static int decimalsOf(double value)
    {
        double scaled = std::fabs(value);
        int decimals = 0;
        while (decimals < kMostDecimals &&
               std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
            scaled *= 10;
            ++decimals;
        }
        return decimals;
    }

    int m_minimumDecimals = 0;
    int m_decimals = 0;
};

// Date-time tick labels that look the time zone up once per set of ticks
// rather than once per label. The system zone is read when the ticks are
// made; while its offset from UTC does not change between the first and the
// last tick (no daylight-saving change among them) every label uses that one
// offset, otherwise each label takes its own offset from the zone read.
// Labels of the UTC spec use offset 0. A format that shows the zone's
// name ('t') keeps the base class's labels, which name the zone itself.
class ZoneOnceDateTimeTicker : public QCPAxisTickerDateTime {
protected:
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override
    {
        QVector<double> ticks = QCPAxisTickerDateTime::createTickVector(tickStep, range);
        m_uniformOffset.reset();
        m_zone.reset();
        if (dateTimeSpec() == Qt::UTC) {
            m_uniformOffset = 0;
        } else if (dateTimeSpec() == Qt::LocalTime && !ticks.isEmpty()) {
            m_zone = QTimeZone::systemTimeZone();
            if (!m_zone->isValid()) {
                m_zone.reset();  // the base class's local time then
                return ticks;
            }
            const QDateTime first = utcOf(ticks.front());
            const QDateTime last = utcOf(ticks.back());
            const int offset = m_zone->offsetFromUtc(first);
            const QTimeZone::OffsetData change = m_zone->nextTransition(first);
            if (!change.atUtc.isValid() || change.atUtc > last) m_uniformOffset = offset;
        }
        return ticks;
    }

    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar,
                         int precision) override
    {
        if (!m_uniformOffset && !m_zone)
            return QCPAxisTickerDateTime::getTickLabel(tick, locale, formatChar, precision);
        if (dateTimeFormat().contains(QLatin1Char('t')))
            return QCPAxisTickerDateTime::getTickLabel(tick, locale, formatChar, precision);
        const QDateTime utc = utcOf(tick);
        const int offset = m_uniformOffset ? *m_uniformOffset : m_zone->offsetFromUtc(utc);
        return locale.toString(utc.toOffsetFromUtc(offset), dateTimeFormat());
    }

private:
    // The key as QCPAxisTickerDateTime reads it: seconds since the epoch,
    // cut to whole milliseconds.
    static QDateTime utcOf(double key)
    {
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(key * 1000.0), Qt::UTC);
    }

    std::optional<int> m_uniformOffset;
    std::optional<QTimeZone> m_zone;  // the system zone, while a change falls among the ticks
};
