#include "obd/ElmAnswer.h"
#include "obd/ObdFormulas.h"
#include "obd/TroubleCodes.h"

#include <gtest/gtest.h>

namespace {

struct Transcript {
    const char *name;
    const char *command;
    const char *text;  // what came before the prompt
    ElmStatus status;
    std::optional<double> value;  // the parameter's value, when one is expected
};

// Answers to one request in the styles of different adapters and clones.
TEST(ElmAnswer, TranscriptsReadAsTheValueOrTheRightStatus)
{
    using enum ElmStatus;
    const Transcript cases[] = {
        {"spaced, headers off", "010C", "41 0C 1A F8 \r\r", Data, 1726},
        {"echo still on", "010C", "010C\r41 0C 1A F8\r\r", Data, 1726},
        {"no spaces", "010C", "410C1AF8\r\r", Data, 1726},
        {"lower case", "010C", "41 0c 1a f8\r\r", Data, 1726},
        {"CR LF line ends", "010D", "41 0D 32\r\n\r\n", Data, 50},
        {"LF line ends", "0105", "41 05 7B\n\n", Data, 83},
        {"11-bit header", "010C", "7E8 04 41 0C 1A F8\r\r", Data, 1726},
        {"11-bit header, no spaces", "010C", "7E804410C1AF8\r\r", Data, 1726},
        {"29-bit header", "010D", "18 DA F1 10 03 41 0D 3C\r\r", Data, 60},
        {"legacy header and checksum", "010D", "48 6B 10 41 0D 3C 7A\r\r", Data, 60},
        {"two controllers: the engine's counts", "010D", "7E9 03 41 0D 00\r7E8 03 41 0D 32\r", Data,
         50},
        {"two controllers without 7E8: the lowest 7Ex", "010D",
         "7EA 03 41 0D 10\r7E9 03 41 0D 20\r", Data, 32},
        {"two controllers, headers off: the first", "010D", "41 0D 32\r41 0D 00\r", Data, 50},
        {"protocol search first", "010C", "SEARCHING...\r41 0C 0F A0\r\r", Data, 1000},
        {"bus init first", "010D", "BUS INIT: ...OK\r41 0D 3C\r\r", Data, 60},
        {"echo, search, header, lower case", "010d", "010d\rsearching...\r7e8 03 41 0d 3c\r", Data,
         60},
        {"a damaged line is not read", "010D", "7E8 03 41 0D 3C <DATA ERROR\r", DataError, {}},
        {"another parameter's answer", "010D", "41 0C 1A F8\r", Data, {}},
        {"NO DATA", "010D", "NO DATA\r\r", NoData, {}},
        {"NO DATA after the echo", "0142", "0142\rNO DATA\r\r", NoData, {}},
        {"not understood", "ATS0", "?\r\r", Unknown, {}},
        {"interrupted", "010C", "STOPPED\r\r", Stopped, {}},
        {"no protocol", "0100", "SEARCHING...\rUNABLE TO CONNECT\r\r", UnableToConnect, {}},
        {"bus init failed", "0100", "BUS INIT: ...ERROR\r\r", UnableToConnect, {}},
        {"CAN error", "0100", "CAN ERROR\r\r", CanError, {}},
        {"buffer full", "0902", "BUFFER FULL\r\r", BufferFull, {}},
        {"data error", "010C", "<DATA ERROR\r\r", DataError, {}},
        {"bus error", "010C", "BUS ERROR\r\r", BusError, {}},
        {"error", "010C", "ERROR\r\r", Error, {}},
        {"OK with echo", "ATE0", "ATE0\rOK\r\r", Ok, {}},
        {"banner", "ATZ", "ATZ\r\r\rELM327 v1.5\r\r", Text, {}},
        {"garbage", "010C", "\x13\x8f%&#\r", Text, {}},
        {"nothing", "010C", "\r\r", Empty, {}},
    };
    for (const Transcript &c : cases) {
        SCOPED_TRACE(c.name);
        const ElmAnswer a = parseAnswer(c.text, c.command);
        EXPECT_EQ(a.status, c.status);
        const std::string cmd = c.command;
        if (cmd.size() != 4 || cmd.starts_with("AT")) continue;
        const auto pid = static_cast<std::uint8_t>(std::stoi(cmd.substr(2), nullptr, 16));
        std::optional<double> value;
        if (const auto data = currentData(a, pid)) value = obd::parameterValue(pid, *data);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ElmAnswer, AnswersEndOnlyAtThePromptWhateverTheReads)
{
    ElmAnswerReader reader;
    reader.push("41 0C 1");
    EXPECT_FALSE(reader.take());
    reader.push("A F8\r");
    reader.push(std::string_view("\r\0", 2));
    EXPECT_FALSE(reader.take());
    reader.push(">41 0D 32\r\r>OK");
    EXPECT_EQ(reader.take(), "41 0C 1A F8\r\r");
    EXPECT_EQ(reader.take(), "41 0D 32\r\r");
    EXPECT_FALSE(reader.take());
    EXPECT_TRUE(reader.hasPartial());
    reader.clear();
    EXPECT_FALSE(reader.hasPartial());

    // Garbage without a prompt does not grow without end.
    reader.push(std::string(100000, 'x'));
    reader.push("41 0D 32\r>");
    EXPECT_EQ(reader.take().value_or("").ends_with("41 0D 32\r"), true);
}

// 17 characters: "1D4GP00R55B123456".
constexpr const char *kVin = "1D4GP00R55B123456";

TEST(ElmAnswer, VehicleIdInEveryFrameForm)
{
    const std::pair<const char *, const char *> cases[] = {
        {"ISO-TP, headers off",
         "014\r0: 49 02 01 31 44 34\r1: 47 50 30 30 52 35 35\r2: 42 31 32 33 34 35 36\r"},
        {"ISO-TP, no spaces", "014\r0:490201314434\r1:47503030523535\r2:42313233343536\r\r"},
        {"ISO-TP with headers",
         "7E8 10 14 49 02 01 31 44 34\r7E8 21 47 50 30 30 52 35 35\r"
         "7E8 22 42 31 32 33 34 35 36\r"},
        {"legacy lines, padded",
         "49 02 01 00 00 00 31\r49 02 02 44 34 47 50\r49 02 03 30 30 52 35\r"
         "49 02 04 35 42 31 32\r49 02 05 33 34 35 36\r"},
    };
    for (const auto &[name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(vehicleId(parseAnswer(text, "0902")), kVin);
    }
    EXPECT_FALSE(vehicleId(parseAnswer("NO DATA\r", "0902")));
    EXPECT_FALSE(vehicleId(parseAnswer("014\r0: 49 02 01 31 44 34\r", "0902")));  // cut short
}

struct CodesCase {
    const char *name;
    std::uint8_t service;
    const char *text;
    std::optional<std::vector<std::string>> codes;
};

TEST(ElmAnswer, TroubleCodesFromEveryAnswerForm)
{
    using Codes = std::vector<std::string>;
    const CodesCase cases[] = {
        {"CAN, one frame", 0x03, "43 02 01 33 01 34\r", Codes{"P0133", "P0134"}},
        {"CAN with header, every letter", 0x03, "7E8 06 43 02 41 23 92 34\r",
         Codes{"C0123", "B1234"}},
        {"0000 is no code", 0x03, "43 02 00 00 C1 00\r", Codes{"U0100"}},
        {"legacy lines of three pairs", 0x03, "43 01 33 C1 00 00 00\r43 01 34 00 00 00 00\r",
         Codes{"P0133", "U0100", "P0134"}},
        {"ISO-TP, headers off", 0x03,
         "00E\r0: 43 06 01 33 01 34\r1: 41 23 92 34 C1 00 02\r2: 00 00 00 00 00 00 00\r",
         Codes{"P0133", "P0134", "C0123", "B1234", "U0100", "P0200"}},
        {"ISO-TP with headers, a second controller", 0x03,
         "7E8 10 0A 43 04 01 33 01 34\r7E9 04 43 01 07 00\r7E8 21 41 23 92 34 00 00 00\r",
         Codes{"P0133", "P0134", "C0123", "B1234", "P0700"}},
        {"none stored", 0x03, "43 00\r", Codes{}},
        {"NO DATA: none", 0x03, "NO DATA\r", Codes{}},
        {"pending", 0x07, "47 01 03 00\r", Codes{"P0300"}},
        {"a stored answer is no pending answer", 0x07, "43 01 03 00\r", std::nullopt},
        {"garbage", 0x03, "#$%\r", std::nullopt},
    };
    for (const CodesCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string command = c.service == 0x03 ? "03" : "07";
        EXPECT_EQ(troubleCodes(parseAnswer(c.text, command), c.service), c.codes);
    }
}

TEST(ElmAnswer, TroubleCodeTextAndFaultField)
{
    const std::tuple<std::uint8_t, std::uint8_t, const char *, const char *> cases[] = {
        {0x01, 0x33, "P0133", "0133"}, {0x41, 0x23, "C0123", "4123"}, {0x92, 0x34, "B1234", "9234"},
        {0xC1, 0x00, "U0100", "C100"}, {0x3F, 0xFF, "P3FFF", "3FFF"}, {0xE0, 0x0A, "U200A", "E00A"},
    };
    for (const auto &[high, low, code, field] : cases) {
        EXPECT_EQ(troubleCodeText(high, low), code);
        EXPECT_EQ(faultFieldOf(code), field);
    }
    EXPECT_EQ(faultFieldOf(""), "0000");
    EXPECT_EQ(faultFieldOf("X0133"), "0000");
}

}  // namespace
