// The texts of an export, shared by its CSV and JSON forms: stored CP437 as UTF-8 (the line
// breaks of a comment kept as line breaks), RFC 4180 fields, and the date and time as
// YYYY-MM-DD and HH:MM:SS. The Put functions write at `out` and return the end of what they
// wrote, so that a row of two million is made without a check per byte; the caller makes room.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/byte_words.h"

namespace qb {

// The most bytes the UTF-8 of `cp437_size` bytes takes (a glyph is at most three), and of a
// CSV field of them (each quote doubled, two around).
constexpr size_t ExportTextRoom(size_t cp437_size) {
  return 3 * cp437_size;
}
constexpr size_t CsvFieldRoom(size_t cp437_size) {
  return 3 * cp437_size + 2;
}
inline constexpr size_t kIsoDateSize = 10;  // 1991-03-07
inline constexpr size_t kIsoTimeSize = 8;   // 14:22:06

// `cp437` as UTF-8, each byte as its glyph except CR and LF, which stay themselves: a
// comment's lines stay lines in a spreadsheet cell or a JSON string.
char* PutExportText(std::string_view cp437, char* out);
void AppendExportText(std::string_view cp437, std::string& out);

// `cp437` as one RFC 4180 field of UTF-8: quoted, with its quotes doubled, when it holds a
// comma, a quote, a CR or an LF.
char* PutCsvField(std::string_view cp437, char* out);
void AppendCsvField(std::string_view cp437, std::string& out);

// Whether none of the eight bytes needs more than a copy in a CSV field: each is printable
// ASCII other than a comma or a quote.
constexpr bool EightPlain(uint64_t x) {
  return (AnyByteNotPrintable(x) | AnyByteIs(x, ',') | AnyByteIs(x, '"')) == 0;
}

// A stored 12-byte name field as its CSV field: trailing blanks removed, then as PutCsvField.
// Needs CsvFieldRoom(12). Inline: it runs once for every row of an export.
inline char* PutCsvName(const char* field, char* out) {
  constexpr uint64_t kBlanks = kEachByte * ' ';
  uint64_t low = 0;
  uint32_t high_half = 0;
  std::memcpy(&low, field, 8);
  std::memcpy(&high_half, field + 8, 4);
  // The four bytes past the field taken as blanks, which are plain and end no name.
  const uint64_t high = high_half | (kBlanks << 32);
  const uint64_t high_set = high ^ kBlanks;
  const uint64_t low_set = low ^ kBlanks;
  // The last byte that is no blank ends the name.
  auto last_byte = [](uint64_t non_blank) {
    return static_cast<size_t>((63 - std::countl_zero(non_blank)) / 8 + 1);
  };
  const size_t length = high_set != 0  ? 8 + last_byte(high_set)
                        : low_set != 0 ? last_byte(low_set)
                                       : 0;
  if (!EightPlain(low) || !EightPlain(high)) {
    return PutCsvField(std::string_view(field, length), out);
  }
  std::memcpy(out, field, 12);  // copied whole, counted as far as the name goes
  return out + length;
}

// Whether the File List shows a date and time for the record: its date (signed) above 0.
inline bool HasShownDate(int16_t file_date) {
  return file_date > 0;
}

// "1991-03-07" and "14:22:06" from the stored DOS words.
char* PutIsoDate(int16_t file_date, char* out);
char* PutIsoTime(int16_t file_time, char* out);

}  // namespace qb
