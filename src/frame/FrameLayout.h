#pragma once

#include <array>
#include <cstddef>

// The fields of a frame, in the order the frame carries them. The same order
// is the data panel's, the statistics list's columns after the row number,
// and the converter's columns.
enum class Field : int {
    FaultCode,
    BatteryVoltage,
    CoolantTemperature,
    EngineSpeed,
    IgnitionAdvance,
    InjectionPulseWidth,
    InstantConsumption,
    VehicleSpeed,
    Distance,
    FuelUsed,
    AverageConsumption,
    Clock,
};
inline constexpr int kFieldCount = 12;

/// Where a field sits in the frame text and how its raw number reads.
struct FrameField {
    Field field;
    std::size_t first;   ///< position of its first hexadecimal digit, from 1
    std::size_t digits;  ///< how many digits it has
    int decimals;        ///< the value is raw x 10^-decimals
};

/// The layout of every field. The fault code is four characters taken as
/// they are; the clock is the hour's two digits, then the minute's.
inline constexpr std::array<FrameField, kFieldCount> kFrameFields{{
    {Field::FaultCode, 5, 4, 0},
    {Field::BatteryVoltage, 9, 4, 3},
    {Field::CoolantTemperature, 13, 4, 1},
    {Field::EngineSpeed, 17, 4, 0},
    {Field::IgnitionAdvance, 21, 4, 2},
    {Field::InjectionPulseWidth, 25, 4, 2},
    {Field::InstantConsumption, 29, 4, 2},
    {Field::VehicleSpeed, 33, 2, 0},
    {Field::Distance, 35, 4, 1},
    {Field::FuelUsed, 39, 4, 2},
    {Field::AverageConsumption, 43, 4, 2},
    {Field::Clock, 47, 4, 0},
}};

static_assert(
    [] {
        for (int i = 0; i < kFieldCount; ++i)
            if (kFrameFields[i].field != static_cast<Field>(i)) return false;
        for (int i = 1; i < kFieldCount; ++i)
            if (kFrameFields[i].first != kFrameFields[i - 1].first + kFrameFields[i - 1].digits)
                return false;
        return true;
    }(),
    "the fields follow each other in the order of Field");

inline constexpr const FrameField &frameField(Field f)
{
    return kFrameFields[static_cast<std::size_t>(f)];
}

/// The factor raw values of @p f are multiplied by. Multiplied, not
/// divided: that is how the trip computer's values have always been
/// computed, and what recorded data was shown as.
inline constexpr double fieldScale(Field f)
{
    constexpr double scales[] = {1, 0.1, 0.01, 0.001};
    return scales[frameField(f).decimals];
}

/// Whether a source may leave field @p f out of a frame. An OBD-II adapter
/// has no injection pulse width, and a car may lack the coolant, advance,
/// voltage or fuel parameters; without a fuel parameter neither the fuel
/// used nor the average is known. The engine speed, speed, distance and
/// clock it always gives.
inline constexpr bool mayBeNotGiven(Field f)
{
    return f == Field::BatteryVoltage || f == Field::CoolantTemperature ||
           f == Field::IgnitionAdvance || f == Field::InjectionPulseWidth ||
           f == Field::InstantConsumption || f == Field::FuelUsed || f == Field::AverageConsumption;
}

/// The raw value a field holds in a frame when its source could not give it
/// (only for fields with mayBeNotGiven). No trip computer sends these: FFFF
/// would be 65.535 V, 6553.5 degrees, 655.35 ms or 655.35 L/100km, and a
/// fuel counter stands at its very last step, 655.35 L, for a moment at
/// most before it wraps to 0; the advance and the
/// consumption, whose one-byte form starts FF, take 7FFF instead, which is
/// neither of their forms. Readers show such a field as missing, never as a
/// number.
inline constexpr unsigned notGivenRaw(Field f)
{
    return f == Field::IgnitionAdvance || f == Field::InstantConsumption ? 0x7FFFu : 0xFFFFu;
}
