#pragma once

#include <QString>

#include <optional>
#include <string>

// Number to text, as every field and label of the program shows numbers:
// plain decimal notation, whole values without a decimal point, no trailing
// zeros, no separators, a minus sign for negative values. Values are written
// with at most 15 significant digits, which hides the binary noise of the
// scale factors (3 * 0.1 shows 0.3, 12400 * 0.001 shows 12.4).

/// Appends the text of @p value to @p out.
void appendNumberText(std::string &out, double value);

/// Appends raw / 10^@p decimals exactly: the integer's digits with the
/// decimal point placed and trailing zeros dropped (12400 with 3 decimals
/// is "12.4"). How scaled readings are written without going through a
/// double.
void appendScaledDigits(std::string &out, unsigned long long raw, int decimals);

/// The text of @p value as an ASCII string.
std::string numberTextUtf8(double value);

/// The text of @p value.
QString numberText(double value);

/// The number the text of @p value reads back as (numberFromText of
/// numberText), found without writing and reading the text for the
/// scaled readings.
double shownNumber(double value);

/// @p value rounded to 2 decimals, halves away from zero. The value is taken
/// as its shown decimal text, so 2.675 (stored as 2.67499...) rounds to 2.68.
double roundTo2(double value);

/// The value of a plain decimal text: an optional sign, digits with an
/// optional decimal point, blanks around it passed over. Nothing for any
/// other text (empty, exponents, "inf", "nan", thousands separators) and for
/// values too large for a double; -0 reads as 0.
std::optional<double> decimalFromText(const QString &text);

/// Reads a field's text as a number the way the fields are read back: plain
/// decimal text; an empty text or one that is not a number counts as 0.
double numberFromText(const QString &text);
