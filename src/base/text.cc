/*
 * Pads, trims and upper-cases byte by byte; only the blank counts as padding, and the trimmed
 * views point into the caller's text.
 */
#include "base/text.h"

namespace qb {

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string_view TrimRight(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view Trim(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  // An all-blank text must end here, as substr throws for a start of npos.
  if (begin == std::string_view::npos) return {};
  return TrimRight(text.substr(begin));
}

std::string ToUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace qb
