/*
 * Rounds doubles to integers and reads numbers out of typed text. Both integer conversions go
 * through one template, which rounds before it tests the range, and the reader collects the
 * leading number in a string of its own for strtod.
 */
#include "base/numbers.h"

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace qb {

double RoundHalfEven(double value) {
  // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(saved);
  return rounded;
}

namespace {

template <typename Int>
std::optional<Int> RoundTo(double value) {
  // A NaN would fail both comparisons below and reach the cast, which is undefined for it.
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = RoundHalfEven(value);
  // The rounded value is what counts: for int16, 32767.4 fits, but 32767.5 becomes 32768 and is
  // refused.
  if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
      rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(rounded);
}

}  // namespace

std::optional<int16_t> RoundToInt16(double value) {
  return RoundTo<int16_t>(value);
}
std::optional<int32_t> RoundToInt32(double value) {
  return RoundTo<int32_t>(value);
}

double ReadLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string number;
  auto digit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  while (digit(i)) number += text[i++];
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (digit(i)) number += text[i++];
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    // The exponent is taken only when a digit follows it, so "12e" and "12e+" both read as 12.
    if (digit(j)) {
      number.append(text.substr(i, j - i));
      while (digit(j)) number += text[j++];
    }
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace qb
