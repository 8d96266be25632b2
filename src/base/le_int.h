// A little-endian integer field stored as its bytes: alignment 1, so a record made of such
// fields has the exact layout of the file on any host, and whole tables are read in place.
// It reads and assigns as the plain integer.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <type_traits>

namespace qb {

template <typename Int>
class LeInt {
  static_assert(std::is_integral_v<Int>);
  using Unsigned = std::make_unsigned_t<Int>;

 public:
  LeInt() = default;
  LeInt(Int value) { Set(value); }  // NOLINT: a field that reads and writes as its integer
  LeInt& operator=(Int value) {
    Set(value);
    return *this;
  }
  operator Int() const { return Get(); }  // NOLINT

  LeInt& operator+=(Int value) { return *this = static_cast<Int>(Get() + value); }
  LeInt& operator-=(Int value) { return *this = static_cast<Int>(Get() - value); }
  LeInt& operator++() { return *this += 1; }
  LeInt& operator--() { return *this -= 1; }

  friend std::ostream& operator<<(std::ostream& out, const LeInt& value) {
    return out << +value.Get();
  }

 private:
  Int Get() const {
    Unsigned value = 0;
    for (size_t i = 0; i < sizeof(Int); ++i) value |= static_cast<Unsigned>(bytes_[i]) << (8 * i);
    return static_cast<Int>(value);
  }
  void Set(Int value) {
    const auto bits = static_cast<Unsigned>(value);
    for (size_t i = 0; i < sizeof(Int); ++i) bytes_[i] = static_cast<uint8_t>(bits >> (8 * i));
  }

  std::array<uint8_t, sizeof(Int)> bytes_{};
};

using LeInt16 = LeInt<int16_t>;
using LeInt32 = LeInt<int32_t>;
static_assert(sizeof(LeInt32) == 4 && alignof(LeInt32) == 1);

}  // namespace qb
