// Turns ncurses mouse reports (getmouse's button-state bits at a cell) into plain press and
// release events. ncurses merges a press and its release that arrive in one read into a
// CLICKED, or drops the press and leaves a lone RELEASED; both become a press plus a release.
#pragma once

#include <curses.h>

#include <array>
#include <vector>

#include "platform/terminal/event.h"

namespace qb::term {

struct MouseInput {
  mmask_t bstate = 0;
  int row = 0;
  int col = 0;
};

class MouseDecoder {
 public:
  // The events of one report, presses before releases of the same button.
  std::vector<MouseEvent> Feed(const MouseInput& input);

  // Forgets which buttons are down (after the terminal was handed to another program).
  void Reset() { down_.fill(false); }

 private:
  std::array<bool, 3> down_{};  // left, middle, right
};

}  // namespace qb::term
