#pragma once

#include <QSize>

#include <array>

class DialGauge;
class Odometer;
class QWidget;
class SevenSegmentDisplay;
class Thermometer;
class ValueDisplay;

/// Design size of the instrument panel; its backdrop is black.
inline constexpr QSize kInstrumentPanelSize{640, 460};

/// Positions in PanelInstruments::displays, with what each one shows.
namespace InstrumentSlot {
enum : int {
    Distance = 0,          // iOdometerX1, km
    CoolantTemperature,    // iThermometerX1, degrees
    Speed,                 // iAngularGaugeX1, km/h
    EngineSpeedThousands,  // iAngularGaugeX2, r/min / 1000
    InstantConsumption,    // iAngularGaugeX3
    AverageConsumption,    // iAngularGaugeX4
    InjectionPulseWidth,   // iAngularGaugeX5
    IgnitionAdvance,       // iAngularGaugeX6, degrees (negative pins at 0)
    SpeedDigits,           // iSevenSegmentAnalogX1, km/h
    EngineSpeedDigits,     // iSevenSegmentAnalogX2, r/min
    Count
};
}  // namespace InstrumentSlot

/// The ten instruments of the panel, owned by the panel widget.
struct PanelInstruments {
    Odometer *odometer = nullptr;                      // iOdometerX1
    Thermometer *thermometer = nullptr;                // iThermometerX1
    std::array<DialGauge *, 6> dials{};                // iAngularGaugeX1 .. X6
    SevenSegmentDisplay *speedDigits = nullptr;        // iSevenSegmentAnalogX1
    SevenSegmentDisplay *engineSpeedDigits = nullptr;  // iSevenSegmentAnalogX2
    /// All ten in InstrumentSlot order.
    std::array<ValueDisplay *, InstrumentSlot::Count> displays{};
};

/// Creates the ten instruments as children of @p panel (640 x 460, black),
/// each with its object name, design rectangle and look. They keep clear of
/// the hint strip along the top and the buttons at the bottom left.
PanelInstruments createPanelInstruments(QWidget *panel);
