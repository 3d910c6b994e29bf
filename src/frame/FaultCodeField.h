#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The fault field of a frame and the code it stands for. A trip computer's
// frame carries its own four-character code there. A frame made from an
// OBD-II adapter's values carries a standard trouble code's two bytes there
// ("0300" for P0300) and says so with a source mark in the two bytes the
// trip computer leaves unused; readers that ignore those bytes read such
// frames as before.

/// Where the source mark sits in the frame text (positions from 1).
inline constexpr std::size_t kSourceMarkFirst = 51;
/// The mark of a frame made from an OBD-II adapter's values: "OB" in ASCII.
inline constexpr std::string_view kAdapterSourceMark = "4F42";

/// Whether @p frameText carries the adapter's source mark.
constexpr bool isAdapterFrame(std::string_view frameText)
{
    return frameText.size() >= kSourceMarkFirst - 1 + kAdapterSourceMark.size() &&
           frameText.substr(kSourceMarkFirst - 1, kAdapterSourceMark.size()) == kAdapterSourceMark;
}

/// A fault code as the user reads it: up to five characters.
struct FaultCodeText {
    std::array<char, 5> chars{};
    std::uint8_t size = 0;

    std::string_view view() const { return {chars.data(), size}; }
    bool operator==(const FaultCodeText &) const = default;
};

/// The code a fault field of up to four characters stands for: the
/// characters as sent, or, in an adapter's frame, the standard trouble code
/// of its two bytes ("0300" -> "P0300", "C100" -> "U0100"). "0000" (no
/// fault) and a field that is not four hexadecimal digits stay as sent.
FaultCodeText faultCodeOf(std::string_view field, bool adapterFrame);

/// The fault code that @p frameText reports, its source mark read.
FaultCodeText faultCodeOfFrame(std::string_view frameText);

/// Whether @p code is a standard trouble code: P, C, B or U, a digit from 0
/// to 3 and three hexadecimal digits ("P0300").
bool isStandardTroubleCode(std::string_view code);

/// Whether @p code reports a fault: not empty, not "0000" (no fault), and
/// either a trip computer's code that begins with a decimal digit or a
/// standard trouble code. The alert, the fault history and the trip report
/// count these.
bool isReportedFault(std::string_view code);
