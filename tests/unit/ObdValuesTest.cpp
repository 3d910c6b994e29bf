#include "frame/FrameDecoder.h"
#include "frame/FrameLayout.h"
#include "obd/ObdFormulas.h"
#include "obd/ObdFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string fieldText(const std::string &frame, Field f)
{
    return frame.substr(frameField(f).first - 1, frameField(f).digits);
}

TEST(ObdFormulas, StandardParametersFromTheirBytes)
{
    struct Case {
        std::uint8_t pid;
        std::vector<std::uint8_t> data;
        std::optional<double> value;
    };
    const Case cases[] = {
        {obd::kEngineSpeed, {0x1A, 0xF8}, 1726},
        {obd::kEngineSpeed, {0xFF, 0xFF}, 16383.75},
        {obd::kVehicleSpeed, {0x32}, 50},
        {obd::kCoolant, {0x7B}, 83},
        {obd::kCoolant, {0x00}, -40},
        {obd::kAdvance, {0x80}, 0},
        {obd::kAdvance, {0x00}, -64},
        {obd::kAdvance, {0x95}, 10.5},
        {obd::kModuleVoltage, {0x31, 0x24}, 12.58},
        {obd::kFuelRate, {0x00, 0x64}, 5},
        {obd::kAirMass, {0x03, 0xE8}, 10},
        {obd::kDistanceCleared, {0x01, 0x00}, 256},
        {obd::kEngineSpeed, {0x1A}, std::nullopt},  // one byte short
        {0x99, {0x01, 0x02}, std::nullopt},         // not one of ours
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.pid));
        const auto value = obd::parameterValue(c.pid, c.data);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

TEST(ObdFormulas, FuelRateFromAirMassByHand)
{
    // 10 g/s of air at 14.7:1 burns 0.680272 g/s of petrol, 2448.98 g/h;
    // at 745 g/L that is 3.28722 L/h.
    EXPECT_NEAR(obd::fuelRateFromAirMass(10), 3.28722, 1e-5);
    EXPECT_EQ(obd::fuelRateFromAirMass(0), 0);
}

TEST(ObdFormulas, AdapterVoltageText)
{
    EXPECT_EQ(obd::batteryVoltageText("12.6V"), 12.6);
    EXPECT_EQ(obd::batteryVoltageText(" 13.85 V"), 13.85);
    EXPECT_EQ(obd::batteryVoltageText("OK"), std::nullopt);
    EXPECT_EQ(obd::batteryVoltageText("12.6"), std::nullopt);
    EXPECT_EQ(obd::batteryVoltageText("V"), std::nullopt);
}

TEST(ObdFormulas, SupportBitmap)
{
    std::set<std::uint8_t> supported;
    const std::uint8_t bitmap[] = {0xBE, 0x3F, 0xA8, 0x13};
    obd::addSupported(supported, 0x00, bitmap);
    EXPECT_EQ(supported,
              (std::set<std::uint8_t>{0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0B, 0x0C, 0x0D, 0x0E,
                                      0x0F, 0x10, 0x11, 0x13, 0x15, 0x1C, 0x1F, 0x20}));
    const std::uint8_t next[] = {0x00, 0x00, 0x80, 0x01};
    obd::addSupported(supported, 0x20, next);
    EXPECT_TRUE(supported.contains(0x31));
    EXPECT_TRUE(supported.contains(0x40));
}

ObdCycleValues example()
{
    ObdCycleValues v;
    v.faultCode = "P0133";
    v.engineSpeed = 2500.4;
    v.vehicleSpeed = 60;
    v.coolant = 88.5;
    v.advance = 12.5;
    v.voltage = 13.85;
    v.fuelRate = 6;
    v.distance = 12.34;
    v.fuelUsed = 0.98;
    v.clockHour = 14;
    v.clockMinute = 5;
    return v;
}

TEST(ObdFrame, EncodedFramesDecodeToTheValuesMeant)
{
    struct Case {
        const char *name;
        void (*change)(ObdCycleValues &);
        void (*expect)(TripReading &);
    };
    const Case cases[] = {
        {"moving: L/100km", [](ObdCycleValues &) {}, [](TripReading &) {}},
        {"standing: L/h", [](ObdCycleValues &v) { v.vehicleSpeed = 0, v.fuelRate = 0.8; },
         [](TripReading &r) {
             r.vehicleSpeed = 0;
             r.instantConsumption = 0.8;
             r.consumptionPerHour = true;
         }},
        {"standing above 2.55 L/h is held at 2.55",
         [](ObdCycleValues &v) { v.vehicleSpeed = 0, v.fuelRate = 3; },
         [](TripReading &r) {
             r.vehicleSpeed = 0;
             r.instantConsumption = 2.55;
             r.consumptionPerHour = true;
         }},
        {"negative advance", [](ObdCycleValues &v) { v.advance = -1.5; },
         [](TripReading &r) { r.ignitionAdvance = -1.5; }},
        {"advance below -2.55 is held there", [](ObdCycleValues &v) { v.advance = -10; },
         [](TripReading &r) { r.ignitionAdvance = -2.55; }},
        {"coolant below 0 reads 0", [](ObdCycleValues &v) { v.coolant = -5; },
         [](TripReading &r) { r.coolantTemperature = 0; }},
        {"speed above 255 is held there", [](ObdCycleValues &v) { v.vehicleSpeed = 300; },
         [](TripReading &r) {
             r.vehicleSpeed = 255;
             r.instantConsumption = 2;  // 6 L/h at the true 300 km/h
         }},
        {"no stored code", [](ObdCycleValues &v) { v.faultCode.clear(); },
         [](TripReading &r) { r.faultCode = "0000"; }},
        {"a network code", [](ObdCycleValues &v) { v.faultCode = "U0100"; },
         [](TripReading &r) { r.faultCode = "U0100"; }},
        {"a body code", [](ObdCycleValues &v) { v.faultCode = "B1234"; },
         [](TripReading &r) { r.faultCode = "B1234"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ObdCycleValues v = example();
        c.change(v);
        const std::string frame = encodeFrame(v);
        EXPECT_TRUE(isWholeFrame(frame)) << frame;
        TripReading want;
        want.faultCode = "P0133";
        want.batteryVoltage = 13.85;
        want.coolantTemperature = 88.5;
        want.engineSpeed = 2500;
        want.ignitionAdvance = 12.5;
        want.instantConsumption = 10;  // 6 L/h at 60 km/h
        want.vehicleSpeed = 60;
        want.distance = 12.3;
        want.fuelUsed = 0.98;
        want.averageConsumption = 7.94;  // 0.98 L over 12.34 km
        want.clockHour = 14;
        want.clockMinute = 5;
        c.expect(want);
        const TripReading got = decodeFrameText(frame);
        EXPECT_EQ(got.faultCode, want.faultCode);
        EXPECT_NEAR(got.batteryVoltage, want.batteryVoltage, 1e-9);
        EXPECT_NEAR(got.coolantTemperature, want.coolantTemperature, 1e-9);
        EXPECT_EQ(got.engineSpeed, want.engineSpeed);
        EXPECT_NEAR(got.ignitionAdvance, want.ignitionAdvance, 1e-9);
        EXPECT_NEAR(got.instantConsumption, want.instantConsumption, 1e-9);
        EXPECT_EQ(got.consumptionPerHour, want.consumptionPerHour);
        EXPECT_EQ(got.vehicleSpeed, want.vehicleSpeed);
        EXPECT_NEAR(got.distance, want.distance, 1e-9);
        EXPECT_NEAR(got.fuelUsed, want.fuelUsed, 1e-9);
        EXPECT_NEAR(got.averageConsumption, want.averageConsumption, 1e-9);
        EXPECT_EQ(got.clockHour, want.clockHour);
        EXPECT_EQ(got.clockMinute, want.clockMinute);
        EXPECT_EQ(fieldText(frame, Field::InjectionPulseWidth), "FFFF");
    }
}

TEST(ObdFrame, ValuesTheCarDidNotGiveHoldTheNotGivenMark)
{
    ObdCycleValues v = example();
    v.coolant.reset();
    v.advance.reset();
    v.voltage.reset();
    v.fuelRate.reset();
    v.fuelUsed.reset();  // a car without a fuel parameter
    const std::string frame = encodeFrame(v);
    EXPECT_TRUE(isWholeFrame(frame));
    EXPECT_FALSE(holdsStartMarkerAgain(frame));
    for (const Field f : {Field::BatteryVoltage, Field::CoolantTemperature, Field::IgnitionAdvance,
                          Field::InjectionPulseWidth, Field::InstantConsumption, Field::FuelUsed,
                          Field::AverageConsumption}) {
        char want[5];
        std::snprintf(want, sizeof want, "%04X", notGivenRaw(f));
        EXPECT_EQ(fieldText(frame, f), want);
    }
    EXPECT_EQ(decodeFrameText(frame).engineSpeed, 2500);
}

TEST(ObdFrame, TripIntegratesSpeedAndFuelRateByTrapezoids)
{
    TripIntegrator trip;
    trip.add(100, 0, 1);
    EXPECT_EQ(trip.distance(), 0);
    // 10 s from 0 to 36 km/h: 18 km/h on average, 0.05 km; 1 to 3 L/h: 2 L/h
    // on average, 0.005556 L.
    trip.add(110, 36, 3);
    EXPECT_NEAR(trip.distance(), 0.05, 1e-12);
    EXPECT_NEAR(trip.fuel(), 2.0 * 10 / 3600, 1e-12);
    // Without a fuel rate the fuel does not grow; the distance does.
    trip.add(120, 36, std::nullopt);
    EXPECT_NEAR(trip.distance(), 0.15, 1e-12);
    EXPECT_NEAR(trip.fuel(), 2.0 * 10 / 3600, 1e-12);
}

}  // namespace
