#include "base/cp437.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(Cp437, ControlBytesAndBoxDrawingHaveGlyphs) {
  EXPECT_EQ(Cp437ToUtf8(std::string("\x01\x0d\x1b\x7f", 4)), "☺♪←⌂");
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB\xB3\xC4"), "╔═╗│─");
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437, EveryGlyphButTheNulBlankMapsBack) {
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 32);
  EXPECT_FALSE(UnicodeToCp437(U'€').has_value());
}

}  // namespace
}  // namespace qb
