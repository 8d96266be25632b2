/*
 * Checks where an 80-column, 25-row screen is placed on a terminal of another size, how terminal
 * cells map back to screen cells, and which keys quit while the notice is up. PlaceScreen gives a
 * value whose ToScreen does the mapping; NoticeKeys keeps state between keys.
 */
#include "platform/terminal/screen_placement.h"

#include <gtest/gtest.h>

#include "platform/terminal/notice_keys.h"

namespace qb::term {
namespace {

TEST(ScreenPlacementTest, CentredOnLargerTerminalsTopOnTwentyFourRowsNoticeBelow) {
  const struct {
    int lines, cols;
    bool fits;
    int top, left, rows;
  } cases[] = {
      {25, 80, true, 0, 0, 25}, {24, 80, true, 0, 0, 24},   {30, 100, true, 2, 10, 25},
      {31, 81, true, 3, 0, 25}, {24, 120, true, 0, 20, 24}, {23, 80, false, 0, 0, 0},
      {25, 79, false, 0, 0, 0},
  };
  // Spare space is halved and rounded down: 31 lines leave 6, so top is 3, and 81 columns leave 1,
  // so left is 0.
  for (const auto& c : cases) {
    const ScreenPlacement p = PlaceScreen(c.lines, c.cols);
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.lines));
    EXPECT_EQ(p.fits, c.fits);
    if (!c.fits) continue;
    EXPECT_EQ(p.top, c.top);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.rows, c.rows);
  }
}

TEST(ScreenPlacementTest, TerminalCellsMapToScreenCellsInsideOnly) {
  const ScreenPlacement p = PlaceScreen(30, 100);  // top 2, left 10
  // Start at -1, which no hit yields, so the zeros below prove that both were written.
  int row = -1, col = -1;
  EXPECT_TRUE(p.ToScreen(2, 10, row, col));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(col, 0);
  EXPECT_TRUE(p.ToScreen(26, 89, row, col));
  EXPECT_EQ(row, 24);
  EXPECT_EQ(col, 79);
  // Each miss lies just past one edge: rows run from 2 to 26 and columns from 10 to 89.
  EXPECT_FALSE(p.ToScreen(1, 50, row, col));
  EXPECT_FALSE(p.ToScreen(27, 50, row, col));
  EXPECT_FALSE(p.ToScreen(10, 9, row, col));
  EXPECT_FALSE(p.ToScreen(10, 90, row, col));
  // On 24 rows the 25th screen row is not shown: nothing there can be hit.
  EXPECT_FALSE(PlaceScreen(24, 80).ToScreen(24, 5, row, col));
}

TEST(NoticeKeysTest, CtrlCCtrlQAndTheExitItemQuitNothingElseDoes) {
  const KeyEvent f10{key::kF1 + 9, 0, 0}, alt_f{'F', kAlt, 0}, x{'X', 0, 'x'};
  const KeyEvent ctrl_c{'C', kCtrl, 3}, ctrl_q{'Q', kCtrl, 17}, q{'Q', 0, 'q'};
  const KeyEvent enter{key::kEnter, 0, 13};
  const struct {
    const char* name;
    std::vector<KeyEvent> keys;
    bool quits;
  } cases[] = {
      {"Ctrl+C", {ctrl_c}, true},     {"Ctrl+Q", {ctrl_q}, true},
      {"F10 X", {f10, x}, true},      {"Alt+F X", {alt_f, x}, true},
      {"X alone", {x}, false},        {"F10 Enter X", {f10, enter, x}, false},
      {"q Enter", {q, enter}, false}, {"F10 F10", {f10, f10}, false},
  };
  for (const auto& c : cases) {
    // X quits only after F10 or Alt+F, so a case must not inherit an opened menu.
    NoticeKeys keys;
    bool quit = false;
    // The answer to the last key is the one compared.
    for (const KeyEvent& k : c.keys) quit = keys.Quits(k);
    EXPECT_EQ(quit, c.quits) << c.name;
  }
}

}  // namespace
}  // namespace qb::term
