// Turns ncurses mouse reports (getmouse's button-state bits at a cell) into plain press and
// release events. ncurses merges a press and its release that arrive in one read into a
// CLICKED, or drops the press and leaves a lone RELEASED; both become a press plus a release.
// Curses stays out of this header: its macros (border, move, OK) would reach every layer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal/event.h"

namespace qb::term {

struct MouseInput {
  uint64_t bstate = 0;  // getmouse's mmask_t bits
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
