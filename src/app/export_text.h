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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether none of the eight bytes needs more than a copy in a CSV field: each is printable
// ASCII other than a comma or a quote.
constexpr bool EightPlain(uint64_t x) {
  return (AnyByteNotPrintable(x) | AnyByteIs(x, ',') | AnyByteIs(x, '"')) == 0;
}

// Copies the first and the last piece of a text at least a piece long (they overlap when it
// is shorter than two) and gives them as one word, the first in its low bytes.
template <typename Piece>
uint64_t CopyEnds(const char* from, size_t size, char* to) {
  Piece first;
  Piece last;
  std::memcpy(&first, from, sizeof first);
  std::memcpy(&last, from + size - sizeof last, sizeof last);
  std::memcpy(to, &first, sizeof first);
  std::memcpy(to + size - sizeof last, &last, sizeof last);
  return uint64_t{first} | uint64_t{last} << (8 * sizeof(Piece));
}

// Copies `size` bytes from `from` to `to` and tells whether each was plain (as EightPlain
// says). Eight at a time, the last piece overlapping the one before it, so that no byte
// outside either text is read or written and no call is made.
inline bool CopyIfPlain(const char* from, size_t size, char* to) {
  constexpr uint64_t kPlainPad = kEachByte * 'A';  // fills a short piece's test word
  if (size >= 8) {
    bool plain = true;
    uint64_t x;
    for (size_t at = 0; at + 8 < size; at += 8) {
      std::memcpy(&x, from + at, 8);
      plain &= EightPlain(x);
      std::memcpy(to + at, &x, 8);
    }
    std::memcpy(&x, from + size - 8, 8);
    std::memcpy(to + size - 8, &x, 8);
    return plain && EightPlain(x);
  }
  if (size >= 4) return EightPlain(CopyEnds<uint32_t>(from, size, to));
  if (size >= 2) return EightPlain(CopyEnds<uint16_t>(from, size, to) | (kPlainPad << 32));
  if (size == 1) {
    *to = *from;
    return EightPlain(static_cast<uint8_t>(*from) | (kPlainPad << 8));
  }
  return true;
}

// A field for a text with some byte that is not plain.
char* PutCsvFieldByBytes(std::string_view cp437, char* out);

// `cp437` as one RFC 4180 field of UTF-8: quoted, with its quotes doubled, when it holds a
// comma, a quote, a CR or an LF. Inline for the plain text most fields are.
inline char* PutCsvField(std::string_view cp437, char* out) {
  if (CopyIfPlain(cp437.data(), cp437.size(), out)) return out + cp437.size();
  return PutCsvFieldByBytes(cp437, out);
}
void AppendCsvField(std::string_view cp437, std::string& out);

// The 12-byte name field of a stored file record (`record` holds all 20 bytes of it): how
// long the name is without its trailing blanks, and whether each of its bytes is plain (as
// EightPlain says). Two ways, the one with SSE2 used where there is SSE2.
struct NameShape {
  size_t length;
  bool plain;
};

inline NameShape ShapeOfNameByWords(const uint8_t* record) {
  constexpr uint64_t kBlanks = kEachByte * ' ';
  uint64_t low = 0;
  uint32_t high_half = 0;
  std::memcpy(&low, record, 8);
  std::memcpy(&high_half, record + 8, 4);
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
  return {length, EightPlain(low) && EightPlain(high)};
}

#if defined(__SSE2__)
inline NameShape ShapeOfNameBySse2(const uint8_t* record) {
  // The name and the four bytes after it at once; only the name's twelve count.
  constexpr int kName = (1 << 12) - 1;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
  const auto non_blank =
      static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))) & kName);
  // Signed, a byte from 0x80 on is below a blank too.
  const __m128i needs_more = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(' ')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F))),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
  return {non_blank == 0 ? 0 : static_cast<size_t>(32 - std::countl_zero(non_blank)),
          (_mm_movemask_epi8(needs_more) & kName) == 0};
}
#endif

inline NameShape ShapeOfName(const uint8_t* record) {
#if defined(__SSE2__)
  return ShapeOfNameBySse2(record);
#else
  return ShapeOfNameByWords(record);
#endif
}

// The name of a stored file record as its CSV field: trailing blanks removed, then as
// PutCsvField. Needs CsvFieldRoom(12). Inline: it runs once for every row of an export.
inline char* PutCsvRecordName(const uint8_t* record, char* out) {
  const NameShape shape = ShapeOfName(record);
  const char* const name = reinterpret_cast<const char*>(record);
  if (!shape.plain) return PutCsvField(std::string_view(name, shape.length), out);
  std::memcpy(out, name, 12);  // copied whole, counted as far as the name goes
  return out + shape.length;
}

// Whether the File List shows a date and time for the record: its date (signed) above 0.
inline bool HasShownDate(int16_t file_date) {
  return file_date > 0;
}

// "1991-03-07" and "14:22:06" from the stored DOS words.
char* PutIsoDate(int16_t file_date, char* out);
char* PutIsoTime(int16_t file_time, char* out);

}  // namespace qb
