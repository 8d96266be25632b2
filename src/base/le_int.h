// A little-endian integer field stored as its bytes: alignment 1, so a record made of such
// fields has the exact layout of the file on any host, and whole tables are read in place.
// It reads and assigns as the plain integer.
#pragma once

#include <array>
#include <bit>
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
  // One load or store on a little-endian host; the byte order is fixed by the file.
  Int Get() const {
    Unsigned value;
    std::memcpy(&value, bytes_.data(), sizeof value);
    if constexpr (std::endian::native == std::endian::big) value = Swapped(value);
    return static_cast<Int>(value);
  }
  void Set(Int value) {
    auto bits = static_cast<Unsigned>(value);
    if constexpr (std::endian::native == std::endian::big) bits = Swapped(bits);
    std::memcpy(bytes_.data(), &bits, sizeof bits);
  }
  static Unsigned Swapped(Unsigned value) {
    Unsigned swapped = 0;
    for (size_t i = 0; i < sizeof(Int); ++i) {
      swapped = static_cast<Unsigned>((swapped << 8) | ((value >> (8 * i)) & 0xFF));
    }
    return swapped;
  }

  std::array<uint8_t, sizeof(Int)> bytes_{};
};

using LeInt16 = LeInt<int16_t>;
using LeInt32 = LeInt<int32_t>;
static_assert(sizeof(LeInt32) == 4 && alignof(LeInt32) == 1);

}  // namespace qb
