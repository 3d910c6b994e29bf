#pragma once

#include "frame/FrameLayout.h"
#include "frame/FrameText.h"

#include <cstddef>
#include <string_view>

// The one reader of a frame text's fields, for the live decoding, the
// statistics list and the trip report alike.

/// The hexadecimal number at 1-based character positions [first, first +
/// count) of @p text; 0 when the text is cut short there or a character is
/// not a hexadecimal digit.
inline unsigned readFrameDigits(std::string_view text, std::size_t first, std::size_t count)
{
    const std::size_t begin = first - 1;
    if (text.size() < begin + count) return 0;
    const long value = parseHexDigits(text.data() + begin, count);
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

/// Field @p F of @p text as sent, by the layout table; the layout is a
/// constant here, so each read compiles to the digits of that one field.
template <Field F>
unsigned rawField(std::string_view text)
{
    constexpr FrameField layout = frameField(F);
    return readFrameDigits(text, layout.first, layout.digits);
}
