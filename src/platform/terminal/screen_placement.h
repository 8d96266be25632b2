// Where the 80 x 25 screen sits on a terminal of any size: centred on a larger one, at the top
// on one of 24 rows, which shows rows 0 to 23 (the forms keep only border on row 24), and not
// at all on a smaller one, which shows a notice instead.
#pragma once

#include "platform/terminal/screen_buffer.h"

namespace qb::term {

// The fewest rows that show every form: the 25th holds only their bottom borders.
inline constexpr int kFewestRows = kScreenHeight - 1;

struct ScreenPlacement {
  bool fits = false;  // false: too small, the notice shows
  int top = 0;        // terminal row and column of screen cell (0, 0)
  int left = 0;
  int rows = 0;  // screen rows shown: 24 or 25

  // The screen cell at a terminal cell, or false when that cell lies outside the screen shown.
  bool ToScreen(int terminal_row, int terminal_col, int& row, int& col) const;
};

ScreenPlacement PlaceScreen(int terminal_rows, int terminal_cols);

}  // namespace qb::term
