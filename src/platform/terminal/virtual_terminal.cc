/*
 * Plays a queue of scripted events through the Terminal interface and keeps the last flushed
 * screen for reading back. The public Push methods lead to the private Push, which ties the
 * gathered clock advance to the event; NextEvent delivers in order and stamps the time. No real
 * time passes. Screen text is turned into UTF-8 before it is searched.
 */
#include "platform/terminal/virtual_terminal.h"

#include "base/cp437.h"
#include "platform/terminal/key_decoder.h"

namespace qb::term {

// AdvanceClock(200) called twice before two keys gives the first key 400 ms and the second 0.
void VirtualTerminal::Push(Event event) {
  events_.push_back({event, pending_advance_});
  pending_advance_ = 0;
}

void VirtualTerminal::PushKey(int key_code, int shift, uint8_t char_code) {
  Event e;
  e.kind = Event::Kind::kKey;
  e.key = KeyEvent{key_code, shift, char_code};
  Push(e);
}

void VirtualTerminal::PushChar(uint8_t ch) {
  const KeyEvent key = CharKey(ch);
  PushKey(key.key_code, key.shift, key.char_code);
}

void VirtualTerminal::PushText(const std::string& text) {
  for (char c : text) PushChar(static_cast<uint8_t>(c));
}

void VirtualTerminal::PushMouse(MouseButton button, MouseAction action, int row, int col) {
  Event e;
  e.kind = Event::Kind::kMouse;
  e.mouse = MouseEvent{button, action, row, col, 0};
  Push(e);
}

// A gathered clock advance goes to the press; the release follows at the same time.
void VirtualTerminal::PushClick(int row, int col, MouseButton button) {
  PushMouse(button, MouseAction::kPress, row, col);
  PushMouse(button, MouseAction::kRelease, row, col);
}

void VirtualTerminal::PushResize() {
  Event e;
  e.kind = Event::Kind::kResize;
  Push(e);
}

void VirtualTerminal::PushPaste(const std::string& text, int refused) {
  Event e;
  e.kind = Event::Kind::kPaste;
  e.paste = {text, refused};
  Push(e);
}

void VirtualTerminal::PushQuit() {
  Event e;
  e.kind = Event::Kind::kQuit;
  Push(e);
}

std::optional<Event> VirtualTerminal::NextEvent(int timeout_ms) {
  if (events_.empty()) {
    // An empty script acts as a wait that ran out: a timeout of 50 moves the clock from 1000000 to
    // 1000050. Only a negative timeout, which would wait forever, throws.
    if (timeout_ms >= 0) {
      now_ms_ += timeout_ms;
      return std::nullopt;
    }
    throw ScriptExhausted("the test script ran out of events; last screen:\n" + Dump());
  }
  // Delivered whatever the timeout, even when its advance is longer.
  Scripted next = events_.front();
  events_.pop_front();
  now_ms_ += next.advance_ms;
  next.event.time_ms = now_ms_;
  return next.event;
}

// Also counts progress frames, since the inherited FlushProgress calls Flush.
void VirtualTerminal::Flush(const ScreenBuffer& screen) {
  screen_ = screen;
  ++flushes_;
}

std::string VirtualTerminal::RowText(int row) const {
  std::string line;
  for (int c = 0; c < kScreenWidth; ++c) AppendUtf8(Cp437ToUnicode(screen_.At(row, c).ch), line);
  return line;
}

std::vector<std::string> VirtualTerminal::Lines(int row, int col, int height, int width) const {
  std::vector<std::string> lines;
  for (int r = row; r < row + height; ++r) {
    std::string line;
    // Cells outside the screen read as blanks, so each line still covers `width` cells.
    for (int c = col; c < col + width; ++c) AppendUtf8(Cp437ToUnicode(screen_.At(r, c).ch), line);
    lines.push_back(line);
  }
  return lines;
}

bool VirtualTerminal::Contains(const std::string& utf8) const {
  for (int r = 0; r < kScreenHeight; ++r) {
    // Rows are searched one by one, so text that runs over a row end is not found.
    if (RowText(r).find(utf8) != std::string::npos) return true;
  }
  return false;
}

std::optional<VirtualTerminal::Position> VirtualTerminal::Find(const std::string& utf8) const {
  // Contains, by contrast, returns true for empty text.
  if (utf8.empty()) return std::nullopt;
  for (int r = 0; r < kScreenHeight; ++r) {
    const std::string line = RowText(r);
    const size_t at = line.find(utf8);
    if (at == std::string::npos) continue;
    // Cells before the match: every byte that does not continue a UTF-8 sequence.
    int col = 0;
    // A box-drawing line takes three bytes, so for OK after such a line and a space, `at` is 4 but
    // col becomes 2.
    for (size_t i = 0; i < at; ++i) col += (static_cast<uint8_t>(line[i]) & 0xC0) != 0x80;
    return Position{r, col};
  }
  return std::nullopt;
}

VirtualTerminal::Colors VirtualTerminal::ColorsAt(int row, int col) const {
  const Cell cell = screen_.At(row, col);
  return Colors{cell.fg, cell.bg};
}

std::string VirtualTerminal::Dump() const {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (int r = 0; r < kScreenHeight; ++r) out += RowText(r) + "\n";
  for (int pass = 0; pass < 2; ++pass) {
    for (int r = 0; r < kScreenHeight; ++r) {
      for (int c = 0; c < kScreenWidth; ++c) {
        const Cell cell = screen_.At(r, c);
        // The mask keeps the index within the 16 digits.
        out += kHex[(pass == 0 ? cell.fg : cell.bg) & 15];
      }
      out += "\n";
    }
  }
  return out;
}

}  // namespace qb::term
