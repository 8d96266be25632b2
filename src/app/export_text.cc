#include "app/export_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/cp437.h"
#include "base/text.h"

namespace qb {
namespace {

// What each byte needs: nothing (printable ASCII), quotes around its field (, " CR LF; CR and
// LF stay themselves), or its glyph's UTF-8.
enum class ByteKind : uint8_t { kPlain, kQuoted, kGlyph };

struct Tables {
  std::array<ByteKind, 256> kind;
  std::array<Utf8Glyph, 256> glyph;
  char digits[200];  // "00" .. "99"
};

const Tables& TheTables() {
  static const Tables tables = [] {
    Tables t{};
    for (int b = 0; b < 256; ++b) {
      const bool plain = (b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n';
      const bool quoted = b == ',' || b == '"' || b == '\r' || b == '\n';
      t.kind[b] = quoted ? ByteKind::kQuoted : plain ? ByteKind::kPlain : ByteKind::kGlyph;
    }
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

bool AllPlain(std::string_view text) {
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t x;
    std::memcpy(&x, text.data() + at, 8);
    if (!EightPlain(x)) return false;
  }
  if (at == text.size()) return true;
  uint64_t x = kEachByte * 'A';  // the tail padded with a plain letter
  std::memcpy(&x, text.data() + at, text.size() - at);
  return EightPlain(x);
}

char* PutCsvField(std::string_view cp437, char* out) {
  if (AllPlain(cp437)) {
    // std::copy: an empty text may have no data pointer at all.
    return std::copy(cp437.begin(), cp437.end(), out);
  }
  const Tables& t = TheTables();
  bool quoted = false;
  bool plain = true;
  for (char ch : cp437) {
    const ByteKind kind = t.kind[static_cast<uint8_t>(ch)];
    quoted |= kind == ByteKind::kQuoted;
    plain &= kind == ByteKind::kPlain;
  }
  if (plain) {
    std::memcpy(out, cp437.data(), cp437.size());
    return out + cp437.size();
  }
  if (!quoted) return PutExportText(cp437, out);
  *out++ = '"';
  for (char ch : cp437) {
    if (ch == '"') *out++ = '"';
    const Utf8Glyph& glyph = t.glyph[static_cast<uint8_t>(ch)];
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
  const unsigned year = date / 512 + 1980;
  out = PutTwoDigits(year / 100, out);
  out = PutTwoDigits(year, out);
  *out++ = '-';
  out = PutTwoDigits((date / 32) & 15, out);
  *out++ = '-';
  return PutTwoDigits(date & 31, out);
}

char* PutIsoTime(int16_t file_time, char* out) {
  const unsigned time = static_cast<uint16_t>(file_time);
  out = PutTwoDigits(time / 2048, out);
  *out++ = ':';
  out = PutTwoDigits((time / 32) & 63, out);
  *out++ = ':';
  return PutTwoDigits(2 * (time & 31), out);
}

}  // namespace qb
