/*
 * Compares two screens in one pass and collects the differing cells as runs.
 */
#include "platform/terminal/screen_diff.h"

namespace qb::term {

std::vector<CellRun> ChangedRuns(const ScreenBuffer& before, const ScreenBuffer& after) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kScreenHeight; ++row) {
    int col = 0;
    while (col < kScreenWidth) {
      if (before.At(row, col) == after.At(row, col)) {
        ++col;
        continue;
      }
      const int start = col;
      while (col < kScreenWidth && !(before.At(row, col) == after.At(row, col))) ++col;
      // col is now one past the run: changes in columns 3 to 5 give start 3, length 3.
      runs.push_back(CellRun{row, start, col - start});
    }
  }
  return runs;
}

}  // namespace qb::term
