// Input events as the toolkit sees them: keys in the key-code / character-code form the forms
// use (Ins 45, Del 46, Left 37 .. Down 40, F1 112; Ctrl+A gives character 1), mouse button
// presses and releases at a cell, and terminal resizes.
#pragma once

#include <cstdint>
#include <string>

namespace qb::term {

// Key codes (the toolkit's KeyDown codes).
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
// Letters are 'A'..'Z' (65..90) and digits '0'..'9' (48..57) whatever the shift state.
inline constexpr int kF1 = 112;  // F1..F12 are 112..123

// The character Ctrl+letter types: Ctrl+A gives 1 .. Ctrl+Z 26 (`letter` in upper case).
constexpr uint8_t CtrlChar(char letter) {
  return static_cast<uint8_t>(letter - 'A' + 1);
}
}  // namespace key

// Shift state bits, as the toolkit's handlers receive them.
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;

struct KeyEvent {
  int key_code = 0;       // 0 for a typed character that has no key code of its own
  int shift = 0;          // kShift | kCtrl | kAlt
  uint8_t char_code = 0;  // CP437 character it types (Enter 13, Esc 27, Ctrl+A 1); 0 for none
  bool operator==(const KeyEvent&) const = default;
};

enum class MouseButton { kLeft, kRight, kMiddle, kWheelUp, kWheelDown };
enum class MouseAction { kPress, kRelease };

struct MouseEvent {
  MouseButton button = MouseButton::kLeft;
  MouseAction action = MouseAction::kPress;
  int row = 0;  // screen cell, 0-based
  int col = 0;
  int shift = 0;
  bool operator==(const MouseEvent&) const = default;
};

// Text the user pasted (bracketed paste), in CP437; characters CP437 lacks are left out and
// counted, so the box that takes it can sound the bell.
struct PasteEvent {
  std::string text;
  int refused = 0;
};

struct Event {
  enum class Kind { kKey, kMouse, kResize, kQuit, kPaste } kind = Kind::kKey;
  KeyEvent key;
  MouseEvent mouse;
  PasteEvent paste;
  int64_t time_ms = 0;  // when it arrived; the toolkit derives clicks and double clicks from it
};

}  // namespace qb::term
