#pragma once

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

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
