#include "frame/FrameDecoder.h"
#include "support/Frames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The example reading; each case states only what differs from it.
TripReading exampleReading()
{
    TripReading r;
    r.faultCode = "0000";
    r.batteryVoltage = 12400 * 0.001;
    r.coolantTemperature = 880 * 0.1;
    r.engineSpeed = 3000;
    r.ignitionAdvance = 1200 * 0.01;
    r.injectionPulseWidth = 400 * 0.01;
    r.instantConsumption = 750 * 0.01;
    r.vehicleSpeed = 80;
    r.distance = 1234 * 0.1;
    r.fuelUsed = 1000 * 0.01;
    r.averageConsumption = 800 * 0.01;
    r.clockHour = 14;
    r.clockMinute = 5;
    return r;
}

struct DecodeCase {
    const char *name;
    std::string frame;
    void (*expect)(TripReading &);
};

TEST(FrameDecoder, DecodesFieldsScalesAndOneByteForms)
{
    using frames::kExample;
    using frames::withBytes;
    const DecodeCase cases[] = {
        {"example", std::string(kExample), [](TripReading &) {}},
        {"advance FFF6 is -0.1", withBytes(kExample, 10, "FFF6"),
         [](TripReading &r) { r.ignitionAdvance = -(256.0 - 0xF6) * 0.01; }},
        {"advance 2710 is 100", withBytes(kExample, 10, "2710"),
         [](TripReading &r) { r.ignitionAdvance = 10000 * 0.01; }},
        {"advance 2711 is -2.39", withBytes(kExample, 10, "2711"),
         [](TripReading &r) { r.ignitionAdvance = -(256.0 - 0x11) * 0.01; }},
        {"advance FDE8 is -0.24", withBytes(kExample, 10, "FDE8"),
         [](TripReading &r) { r.ignitionAdvance = -(256.0 - 0xE8) * 0.01; }},
        {"consumption FF9C is 1 per hour", withBytes(kExample, 14, "FF9C"),
         [](TripReading &r) {
             r.instantConsumption = 1;
             r.consumptionPerHour = true;
         }},
        {"consumption 0000 is 0 per 100 km", withBytes(kExample, 14, "0000"),
         [](TripReading &r) { r.instantConsumption = 0; }},
        {"consumption 2710 stays per 100 km", withBytes(kExample, 14, "2710"),
         [](TripReading &r) { r.instantConsumption = 100; }},
        {"fault code with letters", withBytes(kExample, 2, "12A4"),
         [](TripReading &r) { r.faultCode = "12A4"; }},
        // An adapter's frame, marked in the bytes the trip computer leaves
        // unused, holds a standard code's two bytes in the fault field.
        {"adapter's P code", withBytes(withBytes(kExample, 2, "0300"), 25, "4F42"),
         [](TripReading &r) { r.faultCode = "P0300"; }},
        {"adapter's U code", withBytes(withBytes(kExample, 2, "c100"), 25, "4F42"),
         [](TripReading &r) { r.faultCode = "U0100"; }},
        {"adapter without a code", withBytes(kExample, 25, "4F42"), [](TripReading &) {}},
        {"unmarked frame keeps the digits", withBytes(kExample, 2, "0300"),
         [](TripReading &r) { r.faultCode = "0300"; }},
        {"largest voltage", withBytes(kExample, 4, "FFFE"),
         [](TripReading &r) { r.batteryVoltage = 65534 * 0.001; }},
        {"clock 9:30", withBytes(kExample, 23, "091E"),
         [](TripReading &r) {
             r.clockHour = 9;
             r.clockMinute = 30;
         }},
        {"lower-case digits read too", "FFFE0000307003700bb804b0019002ee5004d203e803200e050000fd",
         [](TripReading &) {}},
        {"non-hex field reads 0", withBytes(kExample, 8, "0X"),
         [](TripReading &r) { r.engineSpeed = 0; }},
        {"line cut after the speed", std::string(kExample.substr(0, 34)),
         [](TripReading &r) {
             r.distance = r.fuelUsed = r.averageConsumption = 0;
             r.clockHour = r.clockMinute = 0;
         }},
        {"line of only the marker", "FFFE", [](TripReading &r) { r = TripReading{}; }},
        {"empty line", "", [](TripReading &r) { r = TripReading{}; }},
    };
    for (const auto &c : cases) {
        TripReading expected = exampleReading();
        c.expect(expected);
        EXPECT_EQ(decodeFrameText(c.frame), expected) << c.name;
    }
}

// A field its source could not give reads as NaN, never as a number; the
// others keep their values. FFFF is no value of the voltage, the coolant or
// the pulse width; 7FFF is neither form of the advance or the consumption.
TEST(FrameDecoder, FieldsNotGivenReadAsMissing)
{
    const struct {
        int byteOffset;
        const char *bytes;
        Field field;
        double TripReading::*member;
    } cases[] = {
        {4, "FFFF", Field::BatteryVoltage, &TripReading::batteryVoltage},
        {6, "FFFF", Field::CoolantTemperature, &TripReading::coolantTemperature},
        {10, "7FFF", Field::IgnitionAdvance, &TripReading::ignitionAdvance},
        {12, "FFFF", Field::InjectionPulseWidth, &TripReading::injectionPulseWidth},
        {14, "7FFF", Field::InstantConsumption, &TripReading::instantConsumption},
        {19, "FFFF", Field::FuelUsed, &TripReading::fuelUsed},
        {21, "FFFF", Field::AverageConsumption, &TripReading::averageConsumption},
    };
    for (const auto &c : cases) {
        const std::string text = frames::withBytes(frames::kExample, c.byteOffset, c.bytes);
        EXPECT_FALSE(decodeFrameRaw(text).given(c.field)) << c.bytes;
        TripReading reading = decodeFrameText(text);
        EXPECT_TRUE(std::isnan(reading.*c.member)) << c.bytes;
        reading.*c.member = exampleReading().*c.member;
        EXPECT_EQ(reading, exampleReading()) << c.bytes;
    }
    // The one-byte forms next to the marker are values still.
    EXPECT_TRUE(decodeFrameRaw(frames::withBytes(frames::kExample, 10, "FFFF"))
                    .given(Field::IgnitionAdvance));
    EXPECT_TRUE(decodeFrameRaw(frames::withBytes(frames::kExample, 14, "FFFF"))
                    .given(Field::InstantConsumption));
}

TEST(FrameDecoder, DecodeFrameGivesWhatTheCheckTakes)
{
    FrameCheck check;
    for (int i = 0; i < 2; ++i) {
        const auto reading = decodeFrame(frames::kExample, check, 0);
        ASSERT_TRUE(reading);
        EXPECT_EQ(*reading, decodeFrameText(frames::kExample));
    }
    EXPECT_FALSE(decodeFrame(frames::kExample.substr(0, 40), check, 0));
    EXPECT_EQ(check.notWhole(), 1);
}

}  // namespace
