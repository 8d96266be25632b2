// The real terminal through ncursesw: the 80 x 25 screen centred on the terminal (24 rows show
// all but the bottom row, screen_placement.h), written as a diff of cells, every CP437 byte as its
// glyph; keys and mouse decoded into the toolkit's events. Constructing it takes over the terminal,
// destroying it gives it back.
#pragma once

#include <array>
#include <deque>
#include <optional>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/mouse_decoder.h"
#include "platform/terminal/notice_keys.h"
#include "platform/terminal/stderr_capture.h"
#include "platform/terminal/terminal.h"

struct screen;

namespace qb::term {

class NcursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error when the terminal cannot be used (unknown TERM, no tty).
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // --- Terminal ---
  // A quit signal (SIGTERM, SIGHUP, SIGINT, SIGQUIT) or a terminal that hung up gives
  // Event::Kind::kQuit, again on every call, so nested loops all end.
  std::optional<Event> NextEvent(int timeout_ms) override;
  void Flush(const ScreenBuffer& screen) override;
  bool FlushProgress(const ScreenBuffer& screen) override;
  void Bell() override;
  int64_t NowMs() const override;
  void RunOutside(const std::function<void()>& run) override;

  // True while the terminal is smaller than 80 x 24 (a notice is shown instead of the screen).
  bool too_small() const;

 private:
  void EnterCursesModes();
  void Repaint();
  void DrawRuns(const ScreenBuffer& screen, bool all);
  // A screen cell, at its place on the terminal.
  void DrawCell(int row, int col, const Cell& cell);
  // A terminal cell.
  void DrawAt(int terminal_row, int terminal_col, const Cell& cell);
  // The terminal round the screen, in the screen's blank colours.
  void DrawSurround(const Cell& blank);
  void DrawNotice();
  void PlaceCaret(const ScreenBuffer& screen);
  short PairFor(short fg, short bg);
  // Reads what is ready without waiting; false when nothing was.
  bool ReadReadyInput();
  void OnResize();
  void OnMouse();
  void Queue(Event event);

  struct screen* screen_ = nullptr;
  int colors_ = 0;
  std::array<short, 256> pairs_{};  // (curses fg * 16 + bg) -> pair, 0 = not yet made
  short next_pair_ = 1;

  ScreenBuffer last_;                   // the screen the toolkit flushed last
  int64_t last_frame_ms_ = -1'000'000;  // when the last frame went out
  ScreenBuffer shown_;                  // what the terminal shows, when shown_valid_
  bool shown_valid_ = false;

  KeyDecoder keys_;
  MouseDecoder mouse_;
  std::deque<Event> pending_;
  bool keypad_numeric_pending_ = false;  // set with keypad mode; sent after the next read
  bool input_lost_ = false;              // the terminal hung up: every NextEvent says quit
  NoticeKeys notice_keys_;
  bool notice_quit_ = false;  // the user left while the notice showed: every NextEvent says quit
  std::optional<StderrCapture> stderr_capture_;
};

}  // namespace qb::term
