#pragma once

#include "tripsim/Frame.h"
#include "tripsim/Random.h"

#include <cstdint>

namespace tripsim {

/// Where the car is in its drive cycle.
enum class DrivePhase {
    EngineOff,   ///< parked, ignition on: battery at rest, no engine speed
    Cranking,    ///< the starter turns the engine
    Idle,        ///< standing with the engine idling
    Accelerate,  ///< pulling away or speeding up through the gears
    Cruise,      ///< holding a wandering speed in a fitting gear
    Coast,       ///< foot off, in gear: engine braking, fuel cut
    Brake,       ///< braking to a stop, downshifting, clutch in at the end
};

/// A car in a repeating, seeded, never quite equal drive cycle: start,
/// idle, pull away through five gears, cruise, coast, brake, stop, and now and
/// then park with the engine off. It also keeps the trip computer's counters
/// (distance, fuel used, average), its clock and the occasional fault code.
class CarModel {
public:
    /// @p startSecondOfDay sets the trip computer's clock at time 0.
    CarModel(std::uint64_t seed, int startSecondOfDay);

    /// Every fault the car reports from now on is @p code (as the trip
    /// computer shows it: 0x1234 is "1234"); when and how long stay drawn.
    void setFaultCode(std::uint16_t code) { m_fixedFaultCode = code; }

    /// Advances the car by @p seconds of simulated time.
    void step(double seconds);

    /// What the trip computer reports now.
    Readings readings() const;

    double time() const { return m_time; }
    /// The fuel the engine burns now, L/h.
    double fuelRate() const { return m_fuelRate; }
    DrivePhase phase() const { return m_phase; }
    /// The engaged gear 1-5, or 0 while the clutch is out of play (standing,
    /// shifting, rolling to a stop).
    int engagedGear() const;

    /// km/h per 1000 r/min in gears 1-5.
    static double gearSpeedPer1000Rpm(int gear);

private:
    void updateDriving(double dt);
    void updateEngine(double dt);
    void updateFaultCode(double dt);

    void enterIdle(double minSeconds, double maxSeconds);
    void startDrive();
    void speedUpTo(double target);
    void cruiseAt(double target);
    void beginCoast(bool toStop, double target);
    void beginBrake();

    double gearRpm() const;
    double idleRpm() const;
    double coldFactor() const;
    std::uint16_t newFaultCode();

    Rng m_rng;
    double m_time = 0;
    int m_startSecondOfDay = 0;

    DrivePhase m_phase = DrivePhase::EngineOff;
    double m_phaseLeft = 0;   // s left in a timed phase
    double m_speed = 0;       // km/h
    double m_target = 0;      // km/h the driver is heading for
    double m_cruiseMid = 0;   // km/h the cruising speed wanders around
    double m_throttle = 0;    // the driver's pedal while accelerating, 0-1
    double m_brakeDecel = 0;  // m/s^2
    bool m_coastToStop = true;
    int m_gear = 0;          // selected gear, 0 = neutral
    double m_shiftLeft = 0;  // s left with the clutch pressed for an upshift
    bool m_clutchIn = true;  // no drive between engine and wheels

    double m_rpm = 0;
    double m_load = 0;  // engine load 0-1, drives pulse width and advance
    bool m_overrun = false;
    double m_overrunRetard = 0.5;  // degrees, drawn per overrun episode
    double m_advance = 0;
    double m_pulse = 0;
    double m_fuelRate = 0;  // L/h
    double m_ambient = 20;
    double m_coolant = 20;
    double m_restVoltage = 12.5;
    double m_battery = 12.5;

    double m_distance = 0;  // km
    double m_fuel = 0;      // L

    std::uint16_t m_faultCode = 0;
    std::uint16_t m_fixedFaultCode = 0;  ///< 0: drawn
    double m_faultLeft = 0;
};

}  // namespace tripsim
