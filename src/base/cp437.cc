/*
 * Converts text between code page 437 and UTF-8, with one table of 256 code points as the source
 * for both directions. Going out, a second table built from the first holds each byte's UTF-8
 * form, and stretches of printable ASCII skip it. Coming in, each UTF-8 sequence is decoded to a
 * code point, which is looked up in a sorted copy of the table. Both derived tables are built on
 * first use and only read afterwards. What cannot be converted on the way in becomes '?', so that
 * direction reports no error.
 */
#include "base/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "base/byte_words.h"

namespace qb {
namespace {

// Indexed by the byte. Bytes 01 to 1F and 7F map to the pictures the code page draws, not to
// control codes: 7F gives U+2302. Byte 00 shares U+0020 with byte 20, which the reverse lookup has
// to allow for.
constexpr std::array<char16_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Sorted (code point, byte) pairs for the reverse lookup; built once.
const std::array<std::pair<char32_t, uint8_t>, 256>& ReverseTable() {
  static const auto table = [] {
    std::array<std::pair<char32_t, uint8_t>, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = {kGlyphs[b], static_cast<uint8_t>(b)};
    // Pairs sort by code point, then byte, so of the two entries for U+0020 the one for byte 0
    // comes first.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) {
  return kGlyphs[byte];
}

// Printable ASCII maps to itself without a search. U+007F is left out of that shortcut because
// byte 7F stands for another glyph, so it finds no match. For U+00E9 the search gives byte 82.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) return static_cast<uint8_t>(code_point);
  const auto& table = ReverseTable();
  auto it =
      std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint8_t>{code_point, 0});
  // Byte 0 shares the blank's glyph; a typed blank is byte 32, handled above.
  if (it == table.end() || it->first != code_point || it->second == 0) return std::nullopt;
  return it->second;
}

// Chooses the length by the size of `c`, which is taken to be a valid code point. U+2302 needs
// three bytes: E2, 8C, 82.
void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

const std::array<Utf8Glyph, 256>& Cp437Utf8Glyphs() {
  static const auto table = [] {
    std::array<Utf8Glyph, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string utf8;
      // Every entry of kGlyphs is below U+10000, so a glyph takes at most three bytes.
      AppendUtf8(kGlyphs[b], utf8);
      t[b].size = static_cast<uint8_t>(utf8.size());
      std::copy(utf8.begin(), utf8.end(), t[b].bytes);
    }
    return t;
  }();
  return table;
}

// Returns the end of what was written. `out` needs room for kMaxUtf8PerCp437 bytes per input byte,
// however short the result turns out.
char* PutCp437AsUtf8(std::string_view cp437, char* out) {
  const char* in = cp437.data();
  const char* const end = in + cp437.size();
  // Runs of printable ASCII, most of every stored text, are copied as they stand.
  for (uint64_t eight; end - in >= 8; in += 8, out += 8) {
    std::memcpy(&eight, in, 8);
    // The first group holding any other byte ends the fast loop for good; the rest of the text
    // goes through the table, which gives the same bytes for printable ASCII.
    if (AnyByteNotPrintable(eight) != 0) break;
    std::memcpy(out, in, 8);
  }
  const std::array<Utf8Glyph, 256>& glyphs = Cp437Utf8Glyphs();
  for (; in < end; ++in) {
    const Utf8Glyph& glyph = glyphs[static_cast<uint8_t>(*in)];
    // Copies a fixed size whatever the glyph's length. The surplus is overwritten by the next
    // glyph or lies past the returned end.
    std::memcpy(out, glyph.bytes, kMaxUtf8PerCp437);
    out += glyph.size;
  }
  return out;
}

// Grows `out` to the worst case, converts in place, then cuts it to the length written. `cp437`
// must not view `out` itself, since the first resize may move or overwrite that text.
void AppendCp437AsUtf8(std::string_view cp437, std::string& out) {
  const size_t at = out.size();
  out.resize(at + kMaxUtf8PerCp437 * cp437.size());
  out.resize(static_cast<size_t>(PutCp437AsUtf8(cp437, out.data() + at) - out.data()));
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  AppendCp437AsUtf8(cp437, out);
  return out;
}

// Each decoded sequence yields exactly one byte, so the result is never longer than `name`. C3 A9
// decodes to 3 << 6 | 29 hex, which is U+00E9, and comes out as byte 82.
std::string Utf8ToCp437(std::string_view name) {
  std::string out;
  size_t i = 0;
  while (i < name.size()) {
    const auto b = static_cast<uint8_t>(name[i]);
    int extra = 0;
    char32_t cp = b;
    if (b >= 0x80) {
      if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
      } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
      } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
      } else {
        extra = -1;
      }
    }
    // The sign of `extra` is tested first, since -1 marks a byte that cannot start a sequence; the
    // second test keeps the reads below inside the text.
    bool valid = extra >= 0 && i + extra < name.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(name[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      // Only the lead byte is skipped, so decoding resumes at the very next byte. A text ending in
      // E2 82 therefore gives two '?', one for the cut-off lead and one for the stray continuation
      // byte.
      ++i;
      continue;
    }
    i += extra + 1;
    // Control codes, tab and line breaks included, become '?' just as characters outside the code
    // page do.
    const std::optional<uint8_t> byte = cp >= 32 ? UnicodeToCp437(cp) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : '?';
  }
  return out;
}

}  // namespace qb
