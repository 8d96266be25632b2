// The terminal for tests: events come from a script, the clock is set by the script, and the
// last flushed screen can be read back. When a loop asks for an event after the script has run
// out, it throws ScriptExhausted carrying a dump of the screen, so a test fails instead of
// hanging.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal/terminal.h"

namespace qb::term {

class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VirtualTerminal : public Terminal {
 public:
  // --- Script ---
  void PushKey(int key_code, int shift = 0, uint8_t char_code = 0);
  // A printable character: key code of its key plus the character code.
  void PushChar(uint8_t ch);
  // Each character of `text` as PushChar.
  void PushText(const std::string& text);
  void PushMouse(MouseButton button, MouseAction action, int row, int col);
  // Press and release at a cell.
  void PushClick(int row, int col, MouseButton button = MouseButton::kLeft);
  void PushResize();
  // What a quit signal gives (SIGTERM, a terminal that hung up).
  void PushQuit();
  // A bracketed paste of CP437 `text` (line breaks CR LF); `refused` characters CP437 lacks.
  void PushPaste(const std::string& text, int refused = 0);
  // Moves the clock on before the next scripted event is delivered.
  void AdvanceClock(int64_t ms) { pending_advance_ += ms; }
  size_t pending_events() const { return events_.size(); }

  // --- Terminal ---
  std::optional<Event> NextEvent(int timeout_ms) override;
  void Flush(const ScreenBuffer& screen) override;
  void Bell() override { ++bells_; }
  int64_t NowMs() const override { return now_ms_; }

  // --- Reading back ---
  const ScreenBuffer& screen() const { return screen_; }
  std::string RowText(int row) const;  // UTF-8, every byte as its glyph
  std::vector<std::string> Lines(int row, int col, int height, int width) const;
  bool Contains(const std::string& utf8) const;
  // The first cell (row, col) where `utf8` shows, if it does.
  struct Position {
    int row = 0;
    int col = 0;
    bool operator==(const Position&) const = default;
  };
  std::optional<Position> Find(const std::string& utf8) const;
  // The DOS colours of a cell.
  struct Colors {
    uint8_t fg = 7;
    uint8_t bg = 0;
    bool operator==(const Colors&) const = default;
  };
  Colors ColorsAt(int row, int col) const;
  // 25 text lines, then one hex digit per cell for foreground, then for background.
  std::string Dump() const;
  int bells() const { return bells_; }
  int flushes() const { return flushes_; }

 private:
  struct Scripted {
    Event event;
    int64_t advance_ms;
  };
  void Push(Event event);

  std::deque<Scripted> events_;
  ScreenBuffer screen_;
  int64_t now_ms_ = 1000000;
  int64_t pending_advance_ = 0;
  int bells_ = 0;
  int flushes_ = 0;
};

}  // namespace qb::term
