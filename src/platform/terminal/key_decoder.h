// Turns what ncurses reads (key codes such as KEY_LEFT, and typed characters as Unicode code
// points) into the toolkit's key events. Pure: the clock and the names of keys above KEY_MAX
// come from the caller, so tests feed it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/event.h"

namespace qb::term {

// One input as wget_wch gives it: a key code (KEY_CODE_YES) or a character.
struct KeyInput {
  bool is_key_code = false;
  int code = 0;  // KEY_* value, or the Unicode code point
  static KeyInput Key(int code) { return {true, code}; }
  static KeyInput Char(char32_t code_point) { return {false, static_cast<int>(code_point)}; }
};

// The terminfo name of a key code above KEY_MAX ("kDC5" for Ctrl+Del); keyname() in real use.
using KeyNameLookup = std::function<std::string(int code)>;

// The event a typed CP437 character gives: letters and digits carry their key code (Shift for
// capitals), the blank is key 32, anything else has only its character code.
KeyEvent CharKey(uint8_t ch);

// One input alone, without the Esc-then-key logic; nullopt for inputs we do not take
// (a character CP437 lacks, a key we do not know).
std::optional<KeyEvent> DecodeKeyInput(const KeyInput& input, const KeyNameLookup& key_name);

// Decodes a stream of inputs. Esc followed within `alt_window_ms` by another input makes
// Alt+that key; an Esc with nothing after it becomes a plain Esc once the window has passed.
// Esc then "[" or "O", each byte within the window of the one before, starts an escape sequence
// that ncurses did not know (the terminal sends keys its description does not list): it is
// read to its final byte and gives its key (Home for ESC [ 1 ~) or nothing, and is never typed.
class KeyDecoder {
 public:
  KeyDecoder(int alt_window_ms, KeyNameLookup key_name);

  // Decodes one input read at `now_ms`: no event, one, or two (a held Esc that was alone,
  // then the new key).
  std::vector<KeyEvent> Feed(const KeyInput& input, int64_t now_ms);

  // Releases a held Esc as a plain Esc when its window has passed by `now_ms` (and ends a
  // sequence that stopped short; Esc "O" alone was Alt+Shift+O).
  std::optional<KeyEvent> Expire(int64_t now_ms);

  // While an Esc or a sequence is held: the time until which a following input continues it.
  std::optional<int64_t> deadline() const;

  // Bracketed paste: what came between ESC [ 200 ~ and ESC [ 201 ~ is text, never keys. The
  // text of a paste that ended with the last Feed, once.
  std::optional<PasteEvent> TakePaste();

 private:
  int alt_window_ms_;
  KeyNameLookup key_name_;
  std::optional<int64_t> esc_held_at_;
  std::string sequence_;  // the bytes after Esc so far: "[" or "O", then any parameters
  int64_t sequence_at_ = 0;
  bool in_paste_ = false;
  std::u32string paste_;  // the pasted characters so far, the end marker's start included
  std::optional<PasteEvent> pasted_;
};

}  // namespace qb::term
