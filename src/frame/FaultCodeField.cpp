#include "frame/FaultCodeField.h"

#include "frame/FrameLayout.h"
#include "frame/FrameText.h"

#include <algorithm>

namespace {

constexpr std::string_view kLetters = "PCBU";

}  // namespace

FaultCodeText faultCodeOf(std::string_view field, bool adapterFrame)
{
    FaultCodeText code;
    field = field.substr(0, std::min<std::size_t>(field.size(), 4));
    if (adapterFrame && field.size() == 4 && field != "0000" &&
        parseHexDigits(field.data(), 4) >= 0) {
        // The first digit's upper two bits are the letter, its lower two the
        // code's first digit.
        const int first = hexDigitValue(field[0]);
        code.chars[0] = kLetters[static_cast<std::size_t>(first >> 2)];
        code.chars[1] = static_cast<char>('0' + (first & 0x03));
        for (std::size_t i = 1; i < 4; ++i)
            code.chars[i + 1] = "0123456789ABCDEF"[hexDigitValue(field[i])];
        code.size = 5;
        return code;
    }
    std::copy(field.begin(), field.end(), code.chars.begin());
    code.size = static_cast<std::uint8_t>(field.size());
    return code;
}

FaultCodeText faultCodeOfFrame(std::string_view frameText)
{
    constexpr FrameField field = frameField(Field::FaultCode);
    const std::string_view digits = frameText.size() > field.first - 1
                                        ? frameText.substr(field.first - 1, field.digits)
                                        : std::string_view{};
    return faultCodeOf(digits, isAdapterFrame(frameText));
}

bool isStandardTroubleCode(std::string_view code)
{
    return code.size() == 5 && kLetters.find(code[0]) != std::string_view::npos && code[1] >= '0' &&
           code[1] <= '3' && parseHexDigits(code.data() + 2, 3) >= 0;
}

bool isReportedFault(std::string_view code)
{
    if (code.empty() || code == "0000") return false;
    return (code[0] >= '0' && code[0] <= '9') || isStandardTroubleCode(code);
}
