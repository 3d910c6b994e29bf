/*
 * Compares the labels of ZoneOnceDateTimeTicker with those of QCPAxisTickerDateTime, taking the
 * library's ticker as the reference. For each row the process's time zone is switched, both
 * tickers get the same settings and range, and their label lists must be equal. The zone is
 * process-wide state, so a scope object restores it after each row.
 */
#include "components/plot/ChartTickers.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

// Sets the process's time zone for the test's life, and puts it back.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char *zone)
    {
        // qgetenv returns an empty array for an unset variable too, so the check keeps unset apart
        // from empty and the destructor can restore either.
        if (qEnvironmentVariableIsSet("TZ")) m_old = qgetenv("TZ");
        qputenv("TZ", zone);
        // Makes the C library take up the changed TZ; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_old)
            qputenv("TZ", *m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    std::optional<QByteArray> m_old;
};

// Axis keys are seconds since the epoch in UTC, with milliseconds as the fraction.
double utcKey(const char *isoUtc)
{
    return static_cast<double>(QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate)
                                   .toMSecsSinceEpoch()) /
           1000.0;
}

QVector<QString> labels(QCPAxisTickerDateTime &ticker, const QCPRange &range)
{
    QVector<double> ticks;
    QVector<QString> texts;
    ticker.generate(range, QLocale::c(), QLatin1Char('g'), 6, ticks, nullptr, &texts);
    return texts;
}

}  // namespace

// The labels are those of the library's own date-time ticker, which looks the
// zone up per label, in a range with a daylight-saving change and without,
// in local time and in UTC.
TEST(ZoneOnceDateTimeTicker, LabelsAsTheLocalTimeOfEachTick)
{
    struct Row {
        const char *zone;
        const char *from;
        const char *to;
        Qt::TimeSpec spec;
        const char *format;
    };
    // Berlin's clocks change at 01:00 UTC on both dates, inside the ranges: in March local time
    // jumps from 02:00 to 03:00, in October the hour from 02:00 repeats. The Shanghai range
    // crosses midnight in UTC but not locally, where it runs from 07:58 to 08:03.
    const Row rows[] = {
        {"Europe/Berlin", "2024-03-31T00:00:00Z", "2024-03-31T02:30:00Z", Qt::LocalTime,
         "yyyy-MM-dd hh:mm"},
        {"Europe/Berlin", "2024-10-27T00:10:00Z", "2024-10-27T01:50:00Z", Qt::LocalTime, "hh:mm"},
        {"Europe/Berlin", "2024-06-01T10:00:00Z", "2024-06-01T10:00:08Z", Qt::LocalTime,
         "hh:mm:ss"},
        {"Asia/Shanghai", "2024-06-01T23:58:00Z", "2024-06-02T00:03:00Z", Qt::LocalTime,
         "MM-dd hh:mm:ss"},
        {"Europe/Berlin", "2024-03-31T00:00:00Z", "2024-03-31T02:30:00Z", Qt::UTC, "hh:mm"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.from);
        // Has to be set before any labels are made, and lasts until the end of this row.
        const TimeZoneScope zone(row.zone);
        const QCPRange range(utcKey(row.from), utcKey(row.to));
        QCPAxisTickerDateTime expected;
        ZoneOnceDateTimeTicker ticker;
        for (QCPAxisTickerDateTime *t :
             {&expected, static_cast<QCPAxisTickerDateTime *>(&ticker)}) {
            t->setDateTimeFormat(QString::fromLatin1(row.format));
            t->setDateTimeSpec(row.spec);
            t->setTickCount(10);
        }
        const QVector<QString> shown = labels(ticker, range);
        EXPECT_EQ(shown, labels(expected, range));
        // Without this, two empty lists would also count as equal.
        EXPECT_GE(shown.size(), 5);
    }
}
