#include "common/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kSignificantDigits = 15;

// The decimal digits of a finite, non-zero |value| rounded to 15 significant
// digits, with trailing zeros removed, and the decimal exponent of the first
// digit: value = 0.d1d2d3... * 10^(exponent + 1).
struct DecimalDigits {
    char digits[kSignificantDigits + 1];
    int count = 0;
    int exponent = 0;
    bool negative = false;
};

DecimalDigits decimalDigits(double value)
{
    DecimalDigits d;
    d.negative = value < 0;
    char buf[40];
    // d.dddddddddddddde+XX: 15 significant digits, correctly rounded.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             kSignificantDigits - 1);
    const char *p = buf;
    const char *end = res.ptr;
    while (p != end && *p != 'e') {
        if (*p != '.') d.digits[d.count++] = *p;
        ++p;
    }
    // The exponent ends where to_chars stopped writing: the buffer is not
    // NUL-terminated, so it must not be read past res.ptr.
    const char *e = p + 1;
    const bool negativeExponent = e != end && *e == '-';
    if (e != end && (*e == '-' || *e == '+')) ++e;
    int exponent = 0;
    std::from_chars(e, end, exponent);
    d.exponent = negativeExponent ? -exponent : exponent;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

void appendDigits(std::string &out, const DecimalDigits &d)
{
    if (d.negative) out.push_back('-');
    if (d.exponent < 0) {
        out.append("0.");
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out.append(d.digits, d.count);
        return;
    }
    const int whole = d.exponent + 1;
    if (d.count <= whole) {
        out.append(d.digits, d.count);
        out.append(static_cast<size_t>(whole - d.count), '0');
        return;
    }
    out.append(d.digits, whole);
    out.push_back('.');
    out.append(d.digits + whole, d.count - whole);
}

// The value's digits written directly when it is a whole number of
// thousandths, as the trip computer's scaled readings are (raw x 0.1, 0.01,
// 0.001). Taken only when |value| lies well within half a unit of its 15th
// significant digit from r / 10^k, so the text is the one the general path
// gives: the 15-digit rounding of the value is exactly r / 10^k.
constexpr double kPowersOfTen[] = {1, 10, 100, 1000};

struct ScaledInteger {
    double raw = 0;  // whole, below 10^15
    int decimals = -1;
};

ScaledInteger scaledInteger(double magnitude)
{
    if (!(magnitude < 1e12)) return {};
    for (int decimals = 0; decimals < 4; ++decimals) {
        const double raw = std::nearbyint(magnitude * kPowersOfTen[decimals]);
        if (std::fabs(raw / kPowersOfTen[decimals] - magnitude) <= magnitude * 2.5e-16)
            return {raw, decimals};
    }
    return {};
}

bool appendScaledInteger(std::string &out, double value)
{
    const ScaledInteger s = scaledInteger(std::fabs(value));
    if (s.decimals < 0) return false;
    if (value < 0) out.push_back('-');
    appendScaledDigits(out, static_cast<unsigned long long>(s.raw), s.decimals);
    return true;
}

}  // namespace

void appendScaledDigits(std::string &out, unsigned long long raw, int decimals)
{
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, raw);
    int count = static_cast<int>(res.ptr - digits);
    int fraction = decimals;
    while (fraction > 0 && count > 0 && digits[count - 1] == '0') {
        --count;
        --fraction;
    }
    if (count == 0) {  // raw was 0
        out.push_back('0');
        return;
    }
    const int whole = count - fraction;
    if (whole <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-whole), '0');
        out.append(digits, static_cast<std::size_t>(count));
        return;
    }
    out.append(digits, static_cast<std::size_t>(whole));
    if (fraction > 0) {
        out.push_back('.');
        out.append(digits + whole, static_cast<std::size_t>(fraction));
    }
}

void appendNumberText(std::string &out, double value)
{
    if (std::isnan(value)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return;
    }
    if (value == 0.0) {  // also -0.0, which shows as 0
        out.push_back('0');
        return;
    }
    if (appendScaledInteger(out, value)) return;
    appendDigits(out, decimalDigits(value));
}

std::string numberTextUtf8(double value)
{
    std::string out;
    appendNumberText(out, value);
    return out;
}

QString numberText(double value)
{
    thread_local std::string text;
    text.clear();
    appendNumberText(text, value);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

double shownNumber(double value)
{
    if (!std::isfinite(value) || value == 0.0) return value == 0.0 ? 0.0 : value;
    const ScaledInteger s = scaledInteger(std::fabs(value));
    if (s.decimals >= 0) {
        // The exact integer over the exact power of ten rounds once: the
        // double nearest to the text.
        const double shown = s.raw / kPowersOfTen[s.decimals];
        return value < 0 ? -shown : shown;
    }
    const std::string text = numberTextUtf8(value);
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

double roundTo2(double value)
{
    if (!std::isfinite(value) || value == 0.0) return value;
    const DecimalDigits d = decimalDigits(value);
    // Keep the digits down to the second decimal: exponent + 3 of them.
    const int keep = d.exponent + 3;
    if (keep >= d.count) return value;  // already 2 decimals or fewer
    if (keep < 0) return 0.0;           // below 0.001: rounds to 0
    // Whole part of |value| * 100 from the kept digits, then the half test on
    // the first dropped digit (decimal, so exact).
    double scaled = 0;
    for (int i = 0; i < keep; ++i) scaled = scaled * 10 + (d.digits[i] - '0');
    if (d.digits[keep] >= '5') scaled += 1;
    const double rounded = scaled / 100.0;
    return d.negative ? -rounded : rounded;
}

std::optional<double> decimalFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    if (i < trimmed.size() && (trimmed[i] == u'-' || trimmed[i] == u'+')) ++i;
    bool digits = false, point = false;
    for (; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value + 0.0;  // -0 becomes 0
}

double numberFromText(const QString &text)
{
    return decimalFromText(text).value_or(0.0);
}
