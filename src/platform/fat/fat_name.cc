/*
 * Converts file names between the 11 raw bytes of a directory entry and text, and packs local time
 * into DOS date and time words and back. Search patterns take the same route as names: ParseName
 * turns them into 11 bytes with '?' at the free positions, so MatchesPattern can compare byte by
 * byte. The functions share no state, and a raw11 argument must point at 11 readable bytes.
 */
#include "platform/fat/fat_name.h"

namespace qb::fat {
namespace {

constexpr uint8_t kDeletedMark = 0xE5;
constexpr uint8_t kStoredE5 = 0x05;

uint8_t Upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// Fills `out` (already blanks, `width` bytes) from `part`; a '*' fills the rest with '?'.
void FillPart(std::string_view part, uint8_t* out, size_t width) {
  size_t i = 0;
  for (char ch : part) {
    if (i == width) break;
    if (ch == '*') {
      while (i < width) out[i++] = '?';
      break;
    }
    out[i++] = Upper(static_cast<uint8_t>(ch));
  }
}

}  // namespace

std::string PackName(const uint8_t* raw11) {
  // Blanks are trimmed from the end only, so a blank inside a name survives.
  size_t name_end = 8;
  while (name_end > 0 && raw11[name_end - 1] == ' ') --name_end;
  size_t ext_end = 11;
  while (ext_end > 8 && raw11[ext_end - 1] == ' ') --ext_end;
  std::string out(reinterpret_cast<const char*>(raw11), name_end);
  if (!out.empty() && static_cast<uint8_t>(out[0]) == kStoredE5) {
    out[0] = static_cast<char>(kDeletedMark);
  }
  if (ext_end > 8) {
    out += '.';
    out.append(reinterpret_cast<const char*>(raw11 + 8), ext_end - 8);
  }
  return out;
}

std::optional<EntryName> ParseName(std::string_view text) {
  if (text.empty() || text == "." || text == "..") return std::nullopt;
  const size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // A trailing dot is accepted: "README." gives the same bytes as "README", while ".TXT" fails on
  // its empty base.
  if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
  EntryName name;
  name.fill(' ');
  FillPart(base, name.data(), 8);
  FillPart(ext, name.data() + 8, 3);
  if (name[0] == kDeletedMark) name[0] = kStoredE5;
  return name;
}

bool HasWildcards(const EntryName& name) {
  for (uint8_t c : name) {
    if (c == '?') return true;
  }
  return false;
}

bool MatchesPattern(const EntryName& pattern, const uint8_t* raw11) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != raw11[i]) return false;
  }
  return true;
}

uint8_t LongNameChecksum(const uint8_t* raw11) {
  uint8_t sum = 0;
  for (int i = 0; i < 11; ++i) {
    // Rotates the sum right by one bit, then adds the byte modulo 256: a sum of 01h followed by
    // 41h gives 80h + 00h + 41h = C1h.
    sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + raw11[i]);
  }
  return sum;
}

DosStamp DosStampFromTime(std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  if (tm.tm_year < 80) return {static_cast<uint16_t>((1 << 5) | 1), 0};
  // The year has seven bits, so years after 2107 are stored as 2107 instead of spilling out of the
  // word.
  const int year = tm.tm_year - 80 > 127 ? 127 : tm.tm_year - 80;
  DosStamp stamp;
  stamp.date = static_cast<uint16_t>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  // Seconds are kept in steps of two: 59 is stored as 29 and reads back as 58.
  stamp.time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  return stamp;
}

std::optional<std::time_t> TimeFromDosStamp(DosStamp stamp) {
  const int day = stamp.date & 0x1F;
  const int month = (stamp.date >> 5) & 0x0F;
  const int hour = stamp.time >> 11;
  const int minute = (stamp.time >> 5) & 0x3F;
  const int second = (stamp.time & 0x1F) * 2;
  // The second field can hold 30 and 31, which would mean 60 and 62, hence the check on seconds
  // too.
  if (day == 0 || month == 0 || month > 12 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = (stamp.date >> 9) + 80;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime work out whether daylight saving applied on that date; 0 would shift summer times
  // by an hour.
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  // Years start at 1980 here, so -1 can't be the real second before 1970 and means failure.
  if (when == static_cast<std::time_t>(-1)) return std::nullopt;
  return when;
}

}  // namespace qb::fat
