// The keys that still work while the terminal is too small and the notice shows: the screen's
// dialogs cannot be seen, so nothing reaches them, but the user can always leave. Ctrl+C,
// Ctrl+Q, and F10 or Alt+F followed by X (the File menu's Exit, as on the screen) quit.
#pragma once

#include "platform/terminal/event.h"

namespace qb::term {

class NoticeKeys {
 public:
  // True when the key (with the one before it) asks to leave the program.
  bool Quits(const KeyEvent& key);

 private:
  bool menu_open_ = false;  // F10 or Alt+F came last
};

}  // namespace qb::term
