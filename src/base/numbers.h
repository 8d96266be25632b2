// Number rules shared by every subsystem: rounding halves to even, and reading a number from
// typed text the way the forms read it (leading number, the rest ignored, none reads as 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qb {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double RoundHalfEven(double value);

// RoundHalfEven into int16 / int32; nullopt when the result lies outside the type's range
// (the overflow some callers must detect).
std::optional<int16_t> RoundToInt16(double value);
std::optional<int32_t> RoundToInt32(double value);

// The leading number of a typed text: blanks skipped, an optional sign, digits with an
// optional fraction and exponent. "66.5 lines" gives 66.5, "abc" and "" give 0.
double ReadLeadingNumber(std::string_view text);

}  // namespace qb
