// CP437, the code page of every stored and shown text: each byte to its Unicode glyph (controls
// 0-31 and 127 as their PC glyphs, 0 as a blank), and back for typed characters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qb {

// Unicode code point drawn for a CP437 byte.
char32_t Cp437ToUnicode(uint8_t byte);

// CP437 byte for a typed character, if the code page has it. Plain ASCII maps to itself.
std::optional<uint8_t> UnicodeToCp437(char32_t code_point);

// A CP437 text as UTF-8, every byte as its glyph (so no control byte is passed on raw).
std::string Cp437ToUtf8(std::string_view cp437);
void AppendCp437AsUtf8(std::string_view cp437, std::string& out);
// The same written at `out`, which has room for three bytes a byte (kMaxUtf8PerCp437); the end
// of what was written. For texts made by the million.
inline constexpr size_t kMaxUtf8PerCp437 = 3;
char* PutCp437AsUtf8(std::string_view cp437, char* out);

// Each byte's glyph as UTF-8, its first `size` bytes: the table PutCp437AsUtf8 uses, for
// writers that copy a fixed kMaxUtf8PerCp437 bytes a byte.
struct Utf8Glyph {
  uint8_t size;
  char bytes[kMaxUtf8PerCp437];
};
const std::array<Utf8Glyph, 256>& Cp437Utf8Glyphs();

// A UTF-8 text (host file names and paths) for the screen: each character as its CP437 byte
// where the code page has it, '?' otherwise (also for control characters and for bytes that
// are not UTF-8).
std::string Utf8ToCp437(std::string_view utf8);

// Appends the UTF-8 form of one code point.
void AppendUtf8(char32_t code_point, std::string& out);

}  // namespace qb
