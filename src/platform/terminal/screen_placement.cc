/*
 * Centres the screen and maps terminal cells back onto it.
 */
#include "platform/terminal/screen_placement.h"

namespace qb::term {

ScreenPlacement PlaceScreen(int terminal_rows, int terminal_cols) {
  ScreenPlacement p;
  p.fits = terminal_rows >= kFewestRows && terminal_cols >= kScreenWidth;
  if (!p.fits) return p;
  p.rows = terminal_rows >= kScreenHeight ? kScreenHeight : kFewestRows;
  // A terminal of 30 rows and 100 columns gives top 2 and left 10.
  p.top = (terminal_rows - p.rows) / 2;
  p.left = (terminal_cols - kScreenWidth) / 2;
  return p;
}

bool ScreenPlacement::ToScreen(int terminal_row, int terminal_col, int& row, int& col) const {
  // row and col are written even when the result is false.
  row = terminal_row - top;
  col = terminal_col - left;
  return fits && row >= 0 && row < rows && col >= 0 && col < kScreenWidth;
}

}  // namespace qb::term
