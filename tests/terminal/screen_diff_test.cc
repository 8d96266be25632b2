#include "platform/terminal/screen_diff.h"

#include <gtest/gtest.h>

namespace qb::term {
namespace {

TEST(ScreenDiffTest, SameScreensNeedNothing) {
  ScreenBuffer a;
  ScreenBuffer b;
  b.SetCaret(3, 3, true);  // the caret is placed apart, not redrawn as cells
  EXPECT_TRUE(ChangedRuns(a, b).empty());
}

TEST(ScreenDiffTest, ChangedCellsJoinIntoRunsPerRow) {
  ScreenBuffer before;
  ScreenBuffer after;
  after.PutText(2, 10, "abc", 7, 0);     // one run of three
  after.Put(2, 20, 'x', 7, 0);           // a second run on the same row
  after.Put(3, 79, ' ', 7, 1);           // colour only, at the right edge
  after.Put(4, 0, ' ', 7, 0);            // unchanged: same blank
  after.Fill(24, 0, 1, 80, 0xC4, 7, 0);  // a whole row
  const std::vector<CellRun> expected = {{2, 10, 3}, {2, 20, 1}, {3, 79, 1}, {24, 0, 80}};
  EXPECT_EQ(ChangedRuns(before, after), expected);
}

TEST(ScreenDiffTest, ReplayingTheRunsGivesTheNewScreen) {
  ScreenBuffer before;
  before.Fill(0, 0, 25, 80, 0xB0, 1, 7);
  ScreenBuffer after = before;
  after.PutText(12, 30, "Hello", 15, 4);
  after.Fill(20, 5, 3, 10, ' ', 0, 3);
  ScreenBuffer replay = before;
  for (const CellRun& run : ChangedRuns(before, after)) {
    for (int c = run.col; c < run.col + run.length; ++c) {
      const Cell cell = after.At(run.row, c);
      replay.Put(run.row, c, cell.ch, cell.fg, cell.bg);
    }
  }
  EXPECT_TRUE(replay == after);
}

}  // namespace
}  // namespace qb::term
