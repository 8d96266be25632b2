#include "base/cp437.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(Cp437, ControlBytesAndBoxDrawingHaveGlyphs) {
  EXPECT_EQ(Cp437ToUtf8(std::string("\x01\x0d\x1b\x7f", 4)), "☺♪←⌂");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xB3\xC4"), "╔═╗│─");
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

// Every byte at every place of texts long and short, so both the copy of printable runs
// eight at a time and the byte-wise rest are seen: each byte comes out as its glyph.
TEST(Cp437, EveryByteAtEveryPlaceIsItsGlyph) {
  for (int b = 0; b < 256; ++b) {
    std::string glyph;
    AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(b)), glyph);
    for (size_t size : {1, 7, 8, 9, 17}) {
      for (size_t at = 0; at < size; ++at) {
        std::string text(size, 'a');
        text[at] = static_cast<char>(b);
        const std::string want = std::string(at, 'a') + glyph + std::string(size - at - 1, 'a');
        ASSERT_EQ(Cp437ToUtf8(text), want) << "byte " << b << " at " << at << " of " << size;
        std::string appended = "x";
        AppendCp437AsUtf8(text, appended);
        ASSERT_EQ(appended, "x" + want);
      }
    }
  }
}

TEST(Cp437, EveryGlyphButTheNulBlankMapsBack) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

// Host names for the screen: what the code page has, else '?', never a raw control or a
// half-decoded byte.
TEST(Cp437, Utf8TextsAreShownInTheCodePage) {
  const struct {
    std::string utf8;
    std::string shown;
  } cases[] = {
      {"caf\xC3\xA9 dir", "caf\x82 dir"},
      {"\xE2\x95\x94\xE2\x82\xAC", "\xC9?"},  // a box corner, then the euro CP437 lacks
      {"a\tb", "a?b"},                        // a control character
      {"\xC3", "?"},                          // cut short
      {"\xE9t\xE9", "?t?"},                   // Latin-1, not UTF-8
      {"\xF0\x9F\x98\x80", "?"},              // beyond the code page
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.shown) << c.utf8;
}

}  // namespace
}  // namespace qb
