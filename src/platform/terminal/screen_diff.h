// What a flush must redraw: the runs of cells that differ between the screen last shown and
// the new one. Kept apart from the backend so it is tested without a terminal.
#pragma once

#include <vector>

#include "platform/terminal/screen_buffer.h"

namespace qb::term {

struct CellRun {
  int row = 0;
  int col = 0;
  int length = 0;
  bool operator==(const CellRun&) const = default;
};

// Changed cells, row by row and left to right, neighbours joined into one run. The caret is
// not a cell and is not compared.
std::vector<CellRun> ChangedRuns(const ScreenBuffer& before, const ScreenBuffer& after);

}  // namespace qb::term
