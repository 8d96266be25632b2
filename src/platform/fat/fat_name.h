// DOS names in their two forms: the 11-byte directory form (name and extension blank-padded)
// and the text form DOS returns ("README.TXT"). Also search patterns, the long-name checksum
// and DOS date and time words.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace qb::fat {

using EntryName = std::array<uint8_t, 11>;

// The text form: the name without its trailing blanks, then a dot and the extension when it
// has one. A stored first byte 05h stands for E5h and comes back as E5h.
std::string PackName(const uint8_t* raw11);

// The 11-byte form of one path component as DOS reads it: letters upper-cased, the name cut to
// 8 and the extension to 3, '*' filling the rest of its part with '?', a first E5h stored as
// 05h. Nothing for an empty name, "." or "..", or a name with a second dot.
std::optional<EntryName> ParseName(std::string_view text);

bool HasWildcards(const EntryName& name);

// True when each byte matches, '?' matching any byte (the blank padding included).
bool MatchesPattern(const EntryName& pattern, const uint8_t* raw11);

// The checksum a long-name entry keeps of its short name.
uint8_t LongNameChecksum(const uint8_t* raw11);

struct DosStamp {
  uint16_t date = 0;
  uint16_t time = 0;
};
// Local time as DOS date and time words; times before 1980 give 1980-01-01 00:00:00.
DosStamp DosStampFromTime(std::time_t when);
// The DOS date and time read as local time, as mcopy -m reads them; none when the words hold
// no valid date or time (a month or day of 0, an hour past 23).
std::optional<std::time_t> TimeFromDosStamp(DosStamp stamp);

}  // namespace qb::fat
