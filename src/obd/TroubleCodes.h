#pragma once

#include "obd/ElmAnswer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Diagnostic trouble codes (services 03 stored, 07 pending) and the vehicle
// identification number (service 09 parameter 02) from an adapter's answer.

/// The code of two bytes: the first two bits the letter (P, C, B, U), the
/// next two the first digit, then three hexadecimal digits ("P0133").
std::string troubleCodeText(std::uint8_t high, std::uint8_t low);

/// The frame's four-character fault field of @p code ("P0133" -> "0133",
/// "C0123" -> "4123", "B1234" -> "9234", "U0100" -> "C100"); "0000" for an
/// empty or unreadable code.
std::string faultFieldOf(const std::string &code);

/// The codes of an answer to service 03, 07 or 0A (@p service), of every
/// controller that answered, the engine controller's first, each once; 0000
/// pairs are no code. CAN answers count their pairs; legacy lines carry three
/// pairs each, padded with 00 00. NO DATA reads as no codes; none when the
/// answer is no answer to the service.
std::optional<std::vector<std::string>> troubleCodes(const ElmAnswer &answer, std::uint8_t service);

/// The 17-character VIN in an answer to 09 02, its count byte and padding
/// skipped; none when the answer holds none.
std::optional<std::string> vehicleId(const ElmAnswer &answer);
