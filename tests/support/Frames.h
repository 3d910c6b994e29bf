#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Frame fixtures shared by the tests.
namespace frames {

/// A complete frame: fault 0000, 12.4 V, 88 degrees, 3000 r/min, advance 12,
/// pulse 4 ms, 7.5 L/100km, 80 km/h, 123.4 km, 10 L, average 8, clock 14:05.
inline constexpr std::string_view kExample =
    "FFFE0000307003700BB804B0019002EE5004D203E803200E050000FD";

/// @p frame with the bytes at @p offset replaced by @p hexBytes.
inline std::string withBytes(std::string_view frame, int offset, std::string_view hexBytes)
{
    std::string text(frame);
    text.replace(static_cast<size_t>(2 * offset), hexBytes.size(), hexBytes);
    return text;
}

/// One line of a data file: the frame text and CR LF.
inline QByteArray dataFileLine(std::string_view frame)
{
    return QByteArray(frame.data(), static_cast<qsizetype>(frame.size())) + "\r\n";
}

/// The bytes of a frame text.
inline std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

}  // namespace frames
