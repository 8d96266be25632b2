/*
 * Judges one key at a time, remembering between calls only whether the last key opened the menu.
 */
#include "platform/terminal/notice_keys.h"

namespace qb::term {

bool NoticeKeys::Quits(const KeyEvent& key) {
  const bool was_open = menu_open_;
  // Cleared before the first return, so F10, another key, then X does not quit.
  menu_open_ = false;
  const uint8_t ch = key.char_code;
  if (ch == 3 || ch == 17) return true;  // Ctrl+C, Ctrl+Q
  const bool ctrl = (key.shift & kCtrl) != 0, alt = (key.shift & kAlt) != 0;
  if (ctrl && (key.key_code == 'C' || key.key_code == 'Q')) return true;
  if (was_open && !ctrl && (key.key_code == 'X' || ch == 'x' || ch == 'X')) return true;
  const bool f10 = key.key_code == key::kF1 + 9 && key.shift == 0;
  const bool alt_f = alt && (key.key_code == 'F' || ch == 'f' || ch == 'F');
  menu_open_ = f10 || alt_f;
  return false;
}

}  // namespace qb::term
