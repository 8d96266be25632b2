// Double clicks from raw presses: a press of the same button on the same cell within the
// double-click time of the previous press completes a double click (a third press starts over).
#pragma once

#include <cstdint>

#include "platform/terminal/event.h"

namespace qb::forms {

inline constexpr int64_t kDoubleClickMs = 400;

class ClickTracker {
 public:
  // Notes a press; true when it is the second press of a double click.
  bool Press(term::MouseButton button, int row, int col, int64_t time_ms);
  // Whether the press that the current release ends was a double.
  bool last_was_double() const { return last_double_; }

 private:
  bool have_last_ = false;
  term::MouseButton button_ = term::MouseButton::kLeft;
  int row_ = 0, col_ = 0;
  int64_t time_ms_ = 0;
  bool last_double_ = false;
};

}  // namespace qb::forms
