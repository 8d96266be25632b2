/*
 * Turns stored CP437 text and DOS date and time words into export bytes. The Put functions write
 * through a bare pointer and return the new end, so room must exist beforehand; the Append ones
 * make the worst-case room in a string, then cut it to what was written. Glyphs and digits come
 * from one set of tables built on first use.
 */
#include "app/export_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/cp437.h"
#include "base/text.h"

namespace qb {
namespace {

struct Tables {
  std::array<bool, 256> quoted;  // , " CR LF put their field in quotes
  std::array<Utf8Glyph, 256> glyph;
  char digits[200];  // "00" .. "99"
};

const Tables& TheTables() {
  // Export threads may arrive here together: the language runs a local static's initializer once
  // and makes the others wait.
  static const Tables tables = [] {
    Tables t{};
    for (const char ch : {',', '"', '\r', '\n'}) t.quoted[static_cast<uint8_t>(ch)] = true;
    // Every byte as its glyph, but CR and LF as themselves.
    t.glyph = Cp437Utf8Glyphs();
    for (const char line_break : {'\r', '\n'}) {
      t.glyph[static_cast<uint8_t>(line_break)] = {1, {line_break}};
    }
    for (int n = 0; n < 100; ++n) {
      t.digits[2 * n] = static_cast<char>('0' + n / 10);
      t.digits[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return t;
  }();
  return tables;
}

char* PutTwoDigits(unsigned value, char* out) {
  std::memcpy(out, TheTables().digits + 2 * (value % 100), 2);
  return out + 2;
}

// The fields of the text from the string functions' point of view.
template <char* (*Put)(std::string_view, char*), size_t (*Room)(size_t)>
void Append(std::string_view cp437, std::string& out) {
  const size_t at = out.size();
  out.resize(at + Room(cp437.size()));
  char* end = Put(cp437, out.data() + at);
  out.resize(static_cast<size_t>(end - out.data()));
}

size_t TextRoom(size_t n) {
  return ExportTextRoom(n);
}
size_t FieldRoom(size_t n) {
  return CsvFieldRoom(n);
}

}  // namespace

char* PutExportText(std::string_view cp437, char* out) {
  const Tables& t = TheTables();
  for (char ch : cp437) {
    const Utf8Glyph& glyph = t.glyph[static_cast<uint8_t>(ch)];
    std::memcpy(out, glyph.bytes, kMaxUtf8PerCp437);  // the room holds three for every byte
    out += glyph.size;
  }
  return out;
}

// Starts again at `out`, over what PutCsvField's plain copy left there. A byte may need only its
// glyph, so quoting is decided first.
char* PutCsvFieldByBytes(std::string_view cp437, char* out) {
  const Tables& t = TheTables();
  bool quoted = false;
  for (char ch : cp437) quoted |= t.quoted[static_cast<uint8_t>(ch)];
  if (!quoted) return PutExportText(cp437, out);
  *out++ = '"';
  for (char ch : cp437) {
    if (ch == '"') *out++ = '"';
    const Utf8Glyph& glyph = t.glyph[static_cast<uint8_t>(ch)];
    // After a doubled quote, four bytes are touched but two kept; even for the last byte that
    // stays within CsvFieldRoom's 3n + 2.
    std::memcpy(out, glyph.bytes, kMaxUtf8PerCp437);
    out += glyph.size;
  }
  *out++ = '"';
  return out;
}

void AppendExportText(std::string_view cp437, std::string& out) {
  Append<PutExportText, TextRoom>(cp437, out);
}

void AppendCsvField(std::string_view cp437, std::string& out) {
  Append<PutCsvField, FieldRoom>(cp437, out);
}

char* PutIsoDate(int16_t file_date, char* out) {
  const unsigned date = static_cast<uint16_t>(file_date);
  // For 5735: 5735 / 512 is 11, so 1991; then month 3 and day 7.
  const unsigned year = date / 512 + 1980;
  out = PutTwoDigits(year / 100, out);
  out = PutTwoDigits(year, out);
  *out++ = '-';
  out = PutTwoDigits((date / 32) & 15, out);
  *out++ = '-';
  return PutTwoDigits(date & 31, out);
}

char* PutIsoTime(int16_t file_time, char* out) {
  // Unsigned because hours from 16 on set the sign bit. 29379 gives 14, 22 and 3, the last doubled
  // to 06.
  const unsigned time = static_cast<uint16_t>(file_time);
  out = PutTwoDigits(time / 2048, out);
  *out++ = ':';
  out = PutTwoDigits((time / 32) & 63, out);
  *out++ = ':';
  return PutTwoDigits(2 * (time & 31), out);
}

}  // namespace qb
