#include "faults/FiveDigitCodes.h"

namespace {

constexpr int kFirstGeneric = 16384;  // P0000
constexpr int kLastGeneric = 17383;   // P0999

}  // namespace

QString genericCodeOfFiveDigitCode(const QString &code)
{
    if (code.size() != 5) return {};
    for (QChar c : code) {
        if (c < u'0' || c > u'9') return {};
    }
    const int value = code.toInt();
    if (value < kFirstGeneric || value > kLastGeneric) return {};
    return QStringLiteral("P0%1").arg(value - kFirstGeneric, 3, 10, QChar(u'0'));
}

QString genericCodeToAdd(const QString &query, const QStringList &listedCodes)
{
    if (listedCodes.contains(query)) return {};
    return genericCodeOfFiveDigitCode(query);
}
