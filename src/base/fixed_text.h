// A fixed-width, blank-padded text field held in place (no heap): the disk name and the file
// name of the stored records. It reads as a std::string_view of exactly N bytes; assigning a
// text pads it with blanks or cuts it to the width, as the file format does.
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace qb {

template <size_t N>
class FixedText {
 public:
  FixedText() { bytes_.fill(' '); }
  FixedText(std::string_view text) { Assign(text); }  // NOLINT: as a padded field would
  FixedText(const char* text) : FixedText(std::string_view(text)) {}         // NOLINT
  FixedText(const std::string& text) : FixedText(std::string_view(text)) {}  // NOLINT

  FixedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  FixedText& operator=(const char* text) { return *this = std::string_view(text); }
  FixedText& operator=(const std::string& text) { return *this = std::string_view(text); }

  operator std::string_view() const { return {bytes_.data(), N}; }  // NOLINT
  std::string_view view() const { return *this; }
  std::string str() const { return std::string(view()); }

  static constexpr size_t size() { return N; }
  const char* data() const { return bytes_.data(); }
  char* data() { return bytes_.data(); }
  char operator[](size_t i) const { return bytes_[i]; }
  char& operator[](size_t i) { return bytes_[i]; }
  const char* begin() const { return bytes_.data(); }
  const char* end() const { return bytes_.data() + N; }
  std::string substr(size_t pos, size_t count = std::string::npos) const {
    return std::string(view().substr(pos, count));
  }

  friend bool operator==(const FixedText&, const FixedText&) = default;
  // One exact overload per text type, so comparing never has to pick between conversions.
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const FixedText& a, const char* b) { return a.view() == b; }
  friend bool operator==(const FixedText& a, const std::string& b) { return a.view() == b; }
  friend auto operator<=>(const FixedText& a, const FixedText& b) { return a.view() <=> b.view(); }
  friend auto operator<=>(const FixedText& a, std::string_view b) { return a.view() <=> b; }
  friend auto operator<=>(const FixedText& a, const char* b) {
    return a.view() <=> std::string_view(b);
  }
  friend auto operator<=>(const FixedText& a, const std::string& b) {
    return a.view() <=> std::string_view(b);
  }
  friend std::string operator+(const FixedText& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(std::string_view a, const FixedText& b) {
    return std::string(a).append(b.view());
  }
  friend std::ostream& operator<<(std::ostream& out, const FixedText& text) {
    return out << text.view();
  }

 private:
  void Assign(std::string_view text) {
    const size_t n = std::min(text.size(), N);
    std::copy_n(text.data(), n, bytes_.data());
    std::fill(bytes_.begin() + n, bytes_.end(), ' ');
  }

  std::array<char, N> bytes_;
};

}  // namespace qb
