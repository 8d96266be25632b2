#include "platform/terminal/dos_colors.h"

#include <gtest/gtest.h>

namespace qb::term {
namespace {

TEST(DosColorsTest, SixteenColoursSwapBlueAndRedKeepIntensity) {
  const short expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int n = 0; n < 16; ++n) {
    const TerminalColors as_fg = MapDosColors(static_cast<uint8_t>(n), 0, 256);
    const TerminalColors as_bg = MapDosColors(7, static_cast<uint8_t>(n), 16);
    EXPECT_EQ(as_fg, (TerminalColors{expected[n], 0, false, false})) << "DOS " << n;
    EXPECT_EQ(as_bg, (TerminalColors{7, expected[n], false, false})) << "DOS " << n;
  }
}

TEST(DosColorsTest, EightColoursShowBrightForegroundAsBoldAndBrightBackgroundDim) {
  struct Case {
    uint8_t fg, bg;
    TerminalColors expected;
  };
  const Case cases[] = {
      {15, 1, {7, 4, true, false}},   // bright white on blue
      {14, 12, {3, 1, true, false}},  // yellow on bright red: bold brown on red
      {7, 9, {7, 4, false, false}},   // grey on bright blue: grey on blue
      {8, 0, {0, 0, true, false}},    // dark grey on black: bold black
      {4, 6, {1, 3, false, false}},   // red on brown (ANSI yellow)
      {0, 8, {7, 0, false, false}},   // black on dark grey would be black on black
      {1, 9, {0, 4, false, false}},   // blue on bright blue would be blue on blue
      {0, 0, {0, 0, false, false}},   // black on black was meant to be invisible
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapDosColors(c.fg, c.bg, 8), c.expected) << int(c.fg) << " on " << int(c.bg);
  }
}

TEST(DosColorsTest, MonochromeReversesLightBackgrounds) {
  EXPECT_EQ(MapDosColors(7, 0, 0), (TerminalColors{7, 0, false, false}));
  EXPECT_EQ(MapDosColors(0, 7, 0), (TerminalColors{7, 0, false, true}));
  EXPECT_EQ(MapDosColors(15, 1, 0), (TerminalColors{7, 0, true, false}));
  EXPECT_EQ(MapDosColors(1, 11, 2), (TerminalColors{7, 0, false, true}));
}

TEST(DosColorsTest, OutOfRangeNumbersUseTheirLowFourBits) {
  EXPECT_EQ(MapDosColors(0x11, 0x24, 16), MapDosColors(1, 4, 16));
}

}  // namespace
}  // namespace qb::term
