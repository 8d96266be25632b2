// Eight bytes of a text read as one word and tested at once, with the bit tricks of "Bit
// Twiddling Hacks" (a zero byte, a byte below n). Each result is nonzero exactly when some
// byte matches; which bits are set says no more than that.
#pragma once

#include <cstdint>

namespace qb {

inline constexpr uint64_t kEachByte = ~uint64_t{0} / 255;

// Some byte of `x` is `byte`.
constexpr uint64_t AnyByteIs(uint64_t x, uint8_t byte) {
  const uint64_t v = x ^ (kEachByte * byte);
  return (v - kEachByte) & ~v & (kEachByte * 0x80);
}

// Some byte of `x` is not printable ASCII (below a blank, DEL, or above).
constexpr uint64_t AnyByteNotPrintable(uint64_t x) {
  const uint64_t high = kEachByte * 0x80;
  return (x & high) | ((x - kEachByte * 0x20) & ~x & high) | AnyByteIs(x, 0x7F);
}

}  // namespace qb
