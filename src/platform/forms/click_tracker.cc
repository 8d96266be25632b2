/*
 * Compares each press with the one before, the only one it remembers: on one cell, presses at 0,
 * 300 and 600 ms give false, true, false.
 */
#include "platform/forms/click_tracker.h"

namespace qb::forms {

bool ClickTracker::Press(term::MouseButton button, int row, int col, int64_t time_ms) {
  const bool is_double = have_last_ && !last_double_ && button == button_ && row == row_ &&
                         col == col_ && time_ms - time_ms_ <= kDoubleClickMs;
  have_last_ = true;
  button_ = button;
  row_ = row;
  col_ = col;
  time_ms_ = time_ms;
  last_double_ = is_double;
  return is_double;
}

}  // namespace qb::forms
