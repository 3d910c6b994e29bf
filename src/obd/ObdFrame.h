#pragma once

#include <optional>
#include <string>

// One poll cycle's values put into a frame text of the trip computer's
// layout, so that everything that reads frames reads an adapter's too.

/// The values of one poll cycle; none where the car gave no value.
struct ObdCycleValues {
    std::string faultCode;           ///< the first stored code ("P0133"), or empty
    double engineSpeed = 0;          ///< r/min
    double vehicleSpeed = 0;         ///< km/h
    std::optional<double> coolant;   ///< degrees C
    std::optional<double> advance;   ///< degrees
    std::optional<double> voltage;   ///< V
    std::optional<double> fuelRate;  ///< L/h
    double distance = 0;             ///< km since the adapter connected
    /// L since the adapter connected; none when the car gives no fuel
    /// parameter, and then no average either.
    std::optional<double> fuelUsed;
    int clockHour = 0;
    int clockMinute = 0;
};

/// The 56-digit frame text of @p v, with the adapter's source mark. A value
/// the car did not give holds the field's notGivenRaw; values beyond a
/// field's range are clamped.
std::string encodeFrame(const ObdCycleValues &v);

/// The distance and fuel of a trip, integrated over time from the speed and
/// the fuel rate of successive cycles (trapezoids between them).
class TripIntegrator {
public:
    /// Adds the cycle at @p now (seconds of a steady clock).
    void add(double now, double vehicleSpeed, std::optional<double> fuelRate);
    double distance() const { return m_distance; }  ///< km
    double fuel() const { return m_fuel; }          ///< L

private:
    bool m_haveLast = false;
    double m_lastTime = 0;
    double m_lastSpeed = 0;
    std::optional<double> m_lastFuelRate;
    double m_distance = 0;
    double m_fuel = 0;
};
