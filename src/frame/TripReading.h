#pragma once

#include <string>

/// The decoded contents of one trip-computer frame. A field its source could
/// not give (an OBD-II adapter has no injection pulse width) is NaN: shown as
/// missing, never drawn or counted as a value.
struct TripReading {
    std::string faultCode;  ///< the four digits as sent ("0000"), or an adapter's code ("P0300")
    double batteryVoltage = 0;        ///< V
    double coolantTemperature = 0;    ///< degrees
    int engineSpeed = 0;              ///< r/min
    double ignitionAdvance = 0;       ///< degrees, negative in the one-byte form
    double injectionPulseWidth = 0;   ///< ms
    double instantConsumption = 0;    ///< L/100km, or L/h when consumptionPerHour
    bool consumptionPerHour = false;  ///< consumption came in the one-byte form
    int vehicleSpeed = 0;             ///< km/h
    double distance = 0;              ///< km
    double fuelUsed = 0;              ///< L
    double averageConsumption = 0;    ///< L/100km
    int clockHour = 0;
    int clockMinute = 0;

    bool operator==(const TripReading &) const = default;
};
