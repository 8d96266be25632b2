#include "platform/terminal/key_decoder.h"

#include <curses.h>

#include <array>
#include <string_view>
#include <utility>

#include "base/cp437.h"

namespace qb::term {
namespace {

struct KeyCodeEntry {
  int curses_code;
  int key_code;
  int shift;
};

// ncurses key codes below KEY_MAX. The keypad's A1..C3 (and Find / Select, which some
// terminals send for Home / End) count as the keys they stand for.
constexpr std::array<KeyCodeEntry, 32> kKeyCodes = {{
    {KEY_UP, key::kUp, 0},
    {KEY_DOWN, key::kDown, 0},
    {KEY_LEFT, key::kLeft, 0},
    {KEY_RIGHT, key::kRight, 0},
    {KEY_HOME, key::kHome, 0},
    {KEY_END, key::kEnd, 0},
    {KEY_PPAGE, key::kPageUp, 0},
    {KEY_NPAGE, key::kPageDown, 0},
    {KEY_IC, key::kInsert, 0},
    {KEY_DC, key::kDelete, 0},
    {KEY_BACKSPACE, key::kBackspace, 0},
    {KEY_ENTER, key::kEnter, 0},
    {KEY_BTAB, key::kTab, kShift},
    {KEY_SR, key::kUp, kShift},
    {KEY_SF, key::kDown, kShift},
    {KEY_SLEFT, key::kLeft, kShift},
    {KEY_SRIGHT, key::kRight, kShift},
    {KEY_SHOME, key::kHome, kShift},
    {KEY_SEND, key::kEnd, kShift},
    {KEY_SPREVIOUS, key::kPageUp, kShift},
    {KEY_SNEXT, key::kPageDown, kShift},
    {KEY_SIC, key::kInsert, kShift},
    {KEY_SDC, key::kDelete, kShift},
    {KEY_A1, key::kHome, 0},
    {KEY_A3, key::kPageUp, 0},
    {KEY_C1, key::kEnd, 0},
    {KEY_C3, key::kPageDown, 0},
    {KEY_FIND, key::kHome, 0},
    {KEY_SELECT, key::kEnd, 0},
    {KEY_BEG, key::kHome, 0},
    {KEY_SFIND, key::kHome, kShift},
    {KEY_SBEG, key::kHome, kShift},
}};

// KEY_F(13) onwards are F1..F12 with modifiers, twelve at a time (xterm's numbering, which
// the terminfo of xterm, tmux and screen follow).
constexpr std::array<int, 6> kFunctionKeyGroups = {0,    kShift,       kCtrl, kCtrl | kShift,
                                                   kAlt, kAlt | kShift};

// Keys above KEY_MAX are named by terminfo: a base name plus the xterm modifier digit.
struct NamedKey {
  std::string_view prefix;
  int key_code;
};
constexpr std::array<NamedKey, 11> kNamedKeys = {{
    {"kUP", key::kUp},
    {"kDN", key::kDown},
    {"kLFT", key::kLeft},
    {"kRIT", key::kRight},
    {"kHOM", key::kHome},
    {"kEND", key::kEnd},
    {"kPRV", key::kPageUp},
    {"kNXT", key::kPageDown},
    {"kIC", key::kInsert},
    {"kDC", key::kDelete},
    {"kcbt", key::kTab},  // kcbt2: the linux console's name for ESC [ Z, Shift+Tab
}};

// xterm modifier digits 2..8; a name without a digit (kUP, kDN) is the shifted key.
constexpr std::array<int, 9> kModifierDigits = {kShift,
                                                0,
                                                kShift,
                                                kAlt,
                                                kShift | kAlt,
                                                kCtrl,
                                                kCtrl | kShift,
                                                kCtrl | kAlt,
                                                kCtrl | kShift | kAlt};

std::optional<KeyEvent> DecodeNamedKey(const std::string& name) {
  for (const NamedKey& entry : kNamedKeys) {
    if (name.compare(0, entry.prefix.size(), entry.prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(entry.prefix.size());
    if (rest.empty()) return KeyEvent{entry.key_code, kShift, 0};
    if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') {
      return KeyEvent{entry.key_code, kModifierDigits[rest[0] - '0'], 0};
    }
  }
  return std::nullopt;
}

std::optional<KeyEvent> DecodeKeyCode(int code, const KeyNameLookup& key_name) {
  // ncurses numbers function keys up to KEY_F(63); Insert and Delete follow right after.
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    const int n = code - KEY_F(1);
    return KeyEvent{key::kF1 + n % 12, kFunctionKeyGroups[n / 12], 0};
  }
  for (const KeyCodeEntry& entry : kKeyCodes) {
    if (entry.curses_code != code) continue;
    KeyEvent event{entry.key_code, entry.shift, 0};
    if (entry.key_code == key::kBackspace || entry.key_code == key::kEnter) {
      event.char_code = static_cast<uint8_t>(entry.key_code);
    }
    return event;
  }
  if (code > KEY_MAX && key_name) return DecodeNamedKey(key_name(code));
  return std::nullopt;
}

// Escape sequences the terminal description did not list (tmux's Home ESC [ 1 ~ under
// TERM=xterm): CSI "[" takes parameter bytes 20h-3Fh up to a final byte 40h-7Eh; SS3 "O" takes
// its final byte alone.
constexpr size_t kLongestSequence = 16;
bool IsFinalByte(int c) {
  return c >= 0x40 && c <= 0x7E;
}
bool IsParameterByte(int c) {
  return c >= 0x20 && c <= 0x3F;
}

struct SequenceKey {
  char final_byte;
  int number;  // the first parameter of a "~" sequence; 0 otherwise
  int key_code;
};
constexpr std::array<SequenceKey, 30> kSequenceKeys = {{
    {'A', 0, key::kUp},      {'B', 0, key::kDown},     {'C', 0, key::kRight},
    {'D', 0, key::kLeft},    {'H', 0, key::kHome},     {'F', 0, key::kEnd},
    {'P', 0, key::kF1},      {'Q', 0, key::kF1 + 1},   {'R', 0, key::kF1 + 2},
    {'S', 0, key::kF1 + 3},  {'~', 1, key::kHome},     {'~', 7, key::kHome},
    {'~', 2, key::kInsert},  {'~', 3, key::kDelete},   {'~', 4, key::kEnd},
    {'~', 8, key::kEnd},     {'~', 5, key::kPageUp},   {'~', 6, key::kPageDown},
    {'~', 11, key::kF1},     {'~', 12, key::kF1 + 1},  {'~', 13, key::kF1 + 2},
    {'~', 14, key::kF1 + 3}, {'~', 15, key::kF1 + 4},  {'~', 17, key::kF1 + 5},
    {'~', 18, key::kF1 + 6}, {'~', 19, key::kF1 + 7},  {'~', 20, key::kF1 + 8},
    {'~', 21, key::kF1 + 9}, {'~', 23, key::kF1 + 10}, {'~', 24, key::kF1 + 11},
}};

// The key of `sequence` ("[1;5" or "O") ended by `final_byte`; nullopt for one we do not know.
std::optional<KeyEvent> DecodeSequence(std::string_view sequence, char final_byte) {
  int numbers[2] = {0, 1};  // the number and the xterm modifier digit
  size_t count = 0;
  for (const char c : sequence.substr(1)) {
    if (c == ';' && count < 1) {
      ++count;
      numbers[count] = 0;
    } else if (c >= '0' && c <= '9' && numbers[count] < 100) {
      numbers[count] = numbers[count] * 10 + (c - '0');
    } else {
      return std::nullopt;  // private or unknown parameters
    }
  }
  const int number = final_byte == '~' ? numbers[0] : 0;
  const int modifier = numbers[1];
  if (modifier < 1 || modifier > 8) return std::nullopt;
  // Back-tab: what terminals send for Shift+Tab where terminfo lists another form or none.
  if (final_byte == 'Z' && sequence == "[") return KeyEvent{key::kTab, kShift, 0};
  for (const SequenceKey& entry : kSequenceKeys) {
    if (entry.final_byte == final_byte && entry.number == number) {
      return KeyEvent{entry.key_code, kModifierDigits[modifier], 0};
    }
  }
  return std::nullopt;
}

std::optional<KeyEvent> DecodeCharacter(char32_t c) {
  switch (c) {
    case 0:
      return KeyEvent{key::kSpace, kCtrl, 0};
    case 8:
    case 127:
      return KeyEvent{key::kBackspace, 0, 8};
    case 9:
      return KeyEvent{key::kTab, 0, 9};
    case 10:  // the numeric keypad's Enter as tmux sends it (and Ctrl+J, which means nothing)
    case 13:
      return KeyEvent{key::kEnter, 0, 13};
    case 27:
      return KeyEvent{key::kEscape, 0, 27};
  }
  // Ctrl+H, I, J and M arrive as Backspace, Tab and Enter above.
  if (c >= 1 && c <= 26)
    return KeyEvent{static_cast<int>('A' + c - 1), kCtrl, static_cast<uint8_t>(c)};
  if (c < 32) return std::nullopt;
  // A glyph that CP437 keeps below 32 (typed ☺ is byte 1) would read as a control key.
  const std::optional<uint8_t> byte = UnicodeToCp437(c);
  if (!byte || *byte < 32) return std::nullopt;
  return CharKey(*byte);
}

}  // namespace

KeyEvent CharKey(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return KeyEvent{ch - 'a' + 'A', 0, ch};
  if (ch >= 'A' && ch <= 'Z') return KeyEvent{ch, kShift, ch};
  if ((ch >= '0' && ch <= '9') || ch == ' ') return KeyEvent{ch, 0, ch};
  return KeyEvent{0, 0, ch};
}

std::optional<KeyEvent> DecodeKeyInput(const KeyInput& input, const KeyNameLookup& key_name) {
  if (input.is_key_code) return DecodeKeyCode(input.code, key_name);
  if (input.code < 0) return std::nullopt;
  return DecodeCharacter(static_cast<char32_t>(input.code));
}

KeyDecoder::KeyDecoder(int alt_window_ms, KeyNameLookup key_name)
    : alt_window_ms_(alt_window_ms), key_name_(std::move(key_name)) {}

namespace {

constexpr std::u32string_view kPasteEnd = U"\x1b[201~";

// The pasted characters as CP437 text: CR LF, CR and LF each become CR LF, the line break of
// the boxes; a tab is a blank; other controls and characters CP437 lacks are refused.
PasteEvent PasteText(std::u32string_view chars) {
  PasteEvent out;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n') ++i;
      out.text += "\r\n";
    } else if (c == '\t') {
      out.text += ' ';
    } else if (const std::optional<uint8_t> byte = c < 32 ? std::nullopt : UnicodeToCp437(c);
               byte && *byte >= 32) {
      out.text += static_cast<char>(*byte);
    } else {
      ++out.refused;
    }
  }
  return out;
}

}  // namespace

std::optional<PasteEvent> KeyDecoder::TakePaste() {
  return std::exchange(pasted_, std::nullopt);
}

std::vector<KeyEvent> KeyDecoder::Feed(const KeyInput& input, int64_t now_ms) {
  std::vector<KeyEvent> out;
  if (in_paste_) {
    // Keys ncurses decoded inside a paste (an arrow's bytes) are not text: dropped.
    if (input.is_key_code) return out;
    paste_ += static_cast<char32_t>(input.code);
    if (paste_.size() >= kPasteEnd.size() &&
        std::u32string_view(paste_).substr(paste_.size() - kPasteEnd.size()) == kPasteEnd) {
      paste_.resize(paste_.size() - kPasteEnd.size());
      pasted_ = PasteText(paste_);
      paste_.clear();
      in_paste_ = false;
    }
    return out;
  }
  if (std::optional<KeyEvent> esc = Expire(now_ms)) out.push_back(*esc);
  const int byte = input.is_key_code ? -1 : input.code;
  if (!sequence_.empty()) {
    if (IsFinalByte(byte)) {
      if (sequence_ == "[200" && byte == '~') {
        sequence_.clear();
        in_paste_ = true;
        return out;
      }
      if (std::optional<KeyEvent> key = DecodeSequence(sequence_, static_cast<char>(byte))) {
        out.push_back(*key);
      }
      sequence_.clear();
      return out;
    }
    if (sequence_[0] == '[' && IsParameterByte(byte) && sequence_.size() < kLongestSequence) {
      sequence_ += static_cast<char>(byte);
      sequence_at_ = now_ms;
      return out;
    }
    sequence_.clear();  // broken off: what came of it means nothing; the input counts alone
  }
  if (esc_held_at_ && (byte == '[' || byte == 'O')) {
    esc_held_at_.reset();
    sequence_ = static_cast<char>(byte);
    sequence_at_ = now_ms;
    return out;
  }
  const std::optional<KeyEvent> decoded = DecodeKeyInput(input, key_name_);
  const bool is_esc = decoded && decoded->key_code == key::kEscape && decoded->shift == 0;
  if (esc_held_at_) {
    esc_held_at_.reset();
    if (is_esc) {
      // Esc twice: the first was alone, the second may still start an Alt key.
      out.push_back(KeyEvent{key::kEscape, 0, 27});
      esc_held_at_ = now_ms;
    } else if (decoded && decoded->key_code != 0) {
      // Alt keys type nothing, as on the PC keyboard.
      out.push_back(KeyEvent{decoded->key_code, decoded->shift | kAlt, 0});
    }
    // Alt with a character that has no key of its own (Alt+é) means nothing: dropped.
    return out;
  }
  if (is_esc) {
    esc_held_at_ = now_ms;
  } else if (decoded) {
    out.push_back(*decoded);
  }
  return out;
}

std::optional<KeyEvent> KeyDecoder::Expire(int64_t now_ms) {
  if (!sequence_.empty()) {
    if (now_ms <= sequence_at_ + alt_window_ms_) return std::nullopt;
    const std::string started = std::exchange(sequence_, "");
    // Nothing followed: Esc "O" was Alt+Shift+O (Alt+[ means nothing), and a sequence cut short
    // gives nothing.
    if (started == "O") return KeyEvent{'O', kAlt | kShift, 0};
    return std::nullopt;
  }
  if (!esc_held_at_ || now_ms <= *esc_held_at_ + alt_window_ms_) return std::nullopt;
  esc_held_at_.reset();
  return KeyEvent{key::kEscape, 0, 27};
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (in_paste_) return std::nullopt;  // a paste ends with its marker, however slow
  if (!sequence_.empty()) return sequence_at_ + alt_window_ms_;
  if (!esc_held_at_) return std::nullopt;
  return *esc_held_at_ + alt_window_ms_;
}

}  // namespace qb::term
