#include "platform/terminal/ncurses_terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "base/cp437.h"
#include "platform/terminal/dos_colors.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/screen_placement.h"
#include "platform/terminal/terminal_signals.h"

namespace qb::term {
namespace {

// Short, so a lone Esc answers at once; the user's ESCDELAY wins when set.
constexpr int kDefaultEscDelayMs = 25;

// Presses and releases only: with mouseinterval(0) ncurses then reports every change, and the
// decoder repairs the merged ones.
// Bracketed paste on and off: pasted text comes between markers, so it is never taken as keys.
constexpr char kPasteOn[] = "\033[?2004h";
constexpr char kPasteOff[] = "\033[?2004l";

void WriteRaw(const char* bytes) {
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, bytes, std::strlen(bytes));
}

constexpr mmask_t kMouseMask = BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON2_PRESSED |
                               BUTTON2_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED |
                               BUTTON4_PRESSED | BUTTON5_PRESSED;

std::string KeyName(int code) {
  const char* name = keyname(code);
  return name ? name : "";
}

// A capability as bytes to write straight to the terminal (the signal handler cannot use
// tputs): its padding ("$<2>" on vt100) is for tputs alone and would be shown as text.
std::string TerminfoString(const char* cap) {
  const char* s = tigetstr(cap);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  std::string bytes = s;
  for (size_t at; (at = bytes.find("$<")) != std::string::npos;) {
    const size_t end = bytes.find('>', at);
    bytes.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
  }
  return bytes;
}

// Drawing needs a UTF-8 character type; a terminal program on Linux can count on the
// terminal being UTF-8 even when the locale says otherwise. Only LC_CTYPE: the rest of the
// program formats numbers the same whatever the user's locale.
void UseUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

int EscDelay() {
  return std::getenv("ESCDELAY") ? get_escdelay() : kDefaultEscDelayMs;
}

}  // namespace

NcursesTerminal::NcursesTerminal() : keys_(0, KeyName) {
  // Input that is not a terminal (/dev/null, a file) polls ready for ever with nothing to read.
  if (!isatty(STDIN_FILENO)) throw std::runtime_error("standard input is not a terminal");
  // Drawn into a file or a pipe, the screen is lost and the terminal is left in raw mode.
  if (!isatty(STDOUT_FILENO)) throw std::runtime_error("standard output is not a terminal");
  UseUtf8Locale();
  TerminalRestore restore;
  restore.tty_fd = STDOUT_FILENO;
  restore.have_modes = tcgetattr(STDIN_FILENO, &restore.modes) == 0;

  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (term ? term : "") +
                             ")");
  }
  set_term(screen_);
  // A terminal that cannot place the cursor (TERM=dumb) cannot show a window.
  if (TerminfoString("cup").empty()) {
    endwin();
    delscreen(screen_);
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") + (term ? term : "") +
                             "): it cannot place the cursor");
  }
  set_escdelay(EscDelay());
  keys_ = KeyDecoder(get_escdelay(), KeyName);
  if (has_colors()) {
    start_color();
    colors_ = COLORS;
  }
  EnterCursesModes();

  restore.reset_sequence = TerminfoString("sgr0") + TerminfoString("cnorm") +
                           TerminfoString("rmkx") + "\033[?1000l\033[?1002l\033[?1006l" +
                           kPasteOff + TerminfoString("rmcup") + "\r\n";
  stderr_capture_.emplace();
  restore.saved_stderr_fd = stderr_capture_->saved_fd();
  restore.capture_fd = stderr_capture_->capture_fd();
  InstallTerminalSignals(restore);
  Repaint();
}

NcursesTerminal::~NcursesTerminal() {
  RemoveTerminalSignals();
  WriteRaw(kPasteOff);
  mousemask(0, nullptr);
  endwin();
  delscreen(screen_);
  stderr_capture_.reset();  // shows what was written to standard error meanwhile
}

void NcursesTerminal::EnterCursesModes() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  keypad_numeric_pending_ = true;
  meta(stdscr, TRUE);
  mouseinterval(0);
  mousemask(kMouseMask, nullptr);
  WriteRaw(kPasteOn);
}

bool NcursesTerminal::too_small() const {
  return !PlaceScreen(LINES, COLS).fits;
}

int64_t NcursesTerminal::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void NcursesTerminal::Bell() {
  beep();
}

// --- Output ---

short NcursesTerminal::PairFor(short fg, short bg) {
  short& pair = pairs_[(fg & 15) * 16 + (bg & 15)];
  if (pair == 0 && next_pair_ < COLOR_PAIRS && init_pair(next_pair_, fg, bg) == OK) {
    pair = next_pair_++;
  }
  return pair;
}

void NcursesTerminal::DrawCell(int row, int col, const Cell& cell) {
  const ScreenPlacement place = PlaceScreen(LINES, COLS);
  if (row >= place.rows) return;  // the bottom row of a 24-row terminal: border only
  DrawAt(place.top + row, place.left + col, cell);
}

void NcursesTerminal::DrawSurround(const Cell& blank) {
  const ScreenPlacement place = PlaceScreen(LINES, COLS);
  int row = 0, col = 0;
  for (int r = 0; r < LINES; ++r) {
    for (int c = 0; c < COLS; ++c) {
      if (!place.ToScreen(r, c, row, col)) DrawAt(r, c, blank);
    }
  }
}

void NcursesTerminal::DrawAt(int row, int col, const Cell& cell) {
  const TerminalColors colors = MapDosColors(cell.fg, cell.bg, colors_);
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), L'\0'};
  short fg = colors.fg;
  // Text in its own background colour is invisible: a blank on that background looks the
  // same and spares a colour pair (an 8-colour terminal has 63 for 64 combinations).
  if (colors_ > 0 && fg == colors.bg && !colors.bold) {
    text[0] = L' ';
    fg = colors.bg == 7 ? 0 : 7;
  }
  attr_t attrs = A_NORMAL;
  if (colors.bold) attrs |= A_BOLD;
  if (colors.reverse) attrs |= A_REVERSE;
  const short pair = colors_ > 0 ? PairFor(fg, colors.bg) : 0;
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(row, col, &cc);
}

void NcursesTerminal::DrawRuns(const ScreenBuffer& screen, bool all) {
  if (all || !(screen.blank() == shown_.blank())) DrawSurround(screen.blank());
  if (all) {
    for (int r = 0; r < kScreenHeight; ++r) {
      for (int c = 0; c < kScreenWidth; ++c) DrawCell(r, c, screen.At(r, c));
    }
  } else {
    for (const CellRun& run : ChangedRuns(shown_, screen)) {
      for (int c = run.col; c < run.col + run.length; ++c)
        DrawCell(run.row, c, screen.At(run.row, c));
    }
  }
  shown_ = screen;
  shown_valid_ = true;
}

void NcursesTerminal::PlaceCaret(const ScreenBuffer& screen) {
  const int row = screen.caret_row();
  const int col = screen.caret_col();
  const ScreenPlacement place = PlaceScreen(LINES, COLS);
  if (screen.caret_visible() && row >= 0 && row < place.rows && col >= 0 && col < kScreenWidth) {
    move(place.top + row, place.left + col);
    curs_set(1);
  } else {
    curs_set(0);
  }
}

void NcursesTerminal::DrawNotice() {
  const std::string words[] = {"Please", "enlarge",
                               "the",    "terminal",
                               "to",     std::to_string(kScreenWidth),
                               "x",      std::to_string(kFewestRows),
                               "(now",   std::to_string(COLS),
                               "x",      std::to_string(LINES) + ").",
                               "Ctrl+C", "quits."};
  erase();
  int row = 0;
  int col = 0;
  for (const std::string& word : words) {
    if (col > 0 && col + 1 + static_cast<int>(word.size()) > COLS) {
      ++row;
      col = 0;
    } else if (col > 0) {
      ++col;
    }
    for (char ch : word) {
      if (row < LINES && col < COLS) DrawAt(row, col, Cell{static_cast<uint8_t>(ch), 15, 0});
      ++col;
    }
  }
  curs_set(0);
}

void NcursesTerminal::Repaint() {
  shown_valid_ = false;
  erase();
  if (too_small()) {
    DrawNotice();
  } else {
    DrawRuns(last_, true);
    PlaceCaret(last_);
  }
  refresh();
}

bool NcursesTerminal::FlushProgress(const ScreenBuffer& screen) {
  // 25 frames a second: more is not seen, and each costs the terminal a full update.
  constexpr int64_t kFrameMs = 40;
  if (NowMs() - last_frame_ms_ < kFrameMs) return false;
  Flush(screen);
  return true;
}

void NcursesTerminal::Flush(const ScreenBuffer& screen) {
  last_frame_ms_ = NowMs();
  last_ = screen;
  if (too_small()) return;  // the notice stays until the terminal grows
  DrawRuns(screen, !shown_valid_);
  PlaceCaret(screen);
  refresh();
}

// --- Input ---

void NcursesTerminal::Queue(Event event) {
  event.time_ms = NowMs();
  pending_.push_back(event);
}

void NcursesTerminal::OnResize() {
  Repaint();
  Event event;
  event.kind = Event::Kind::kResize;
  Queue(event);
}

void NcursesTerminal::OnMouse() {
  MEVENT report;
  if (getmouse(&report) != OK) return;
  const ScreenPlacement place = PlaceScreen(LINES, COLS);
  for (MouseEvent m : mouse_.Feed(MouseInput{report.bstate, report.y, report.x})) {
    // No hit-testing while the screen is not shown; presses outside it hit nothing, releases
    // still end a press that began inside.
    if (!place.fits) continue;
    const bool inside = place.ToScreen(m.row, m.col, m.row, m.col);
    if (!inside && m.action == MouseAction::kPress) continue;
    Event event;
    event.kind = Event::Kind::kMouse;
    event.mouse = m;
    Queue(event);
  }
}

bool NcursesTerminal::ReadReadyInput() {
  timeout(0);
  wint_t ch = 0;
  const int result = get_wch(&ch);
  if (keypad_numeric_pending_) {
    // The first read sent keypad transmit mode (smkx), which on xterm and its kin also puts the
    // numeric keypad into application mode: its Enter and digits would come as sequences that
    // terminfo often does not list, or lists as other keys. DECKPNM right after it keeps the
    // keypad numeric, so it types as the main keys do; the cursor keys keep their mode.
    keypad_numeric_pending_ = false;
    static constexpr char kKeypadNumeric[] = "\033>";
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kKeypadNumeric, 2);
  }
  if (result == ERR) return false;
  const int64_t now = NowMs();
  if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
    OnResize();
  } else if (result == KEY_CODE_YES && ch == KEY_MOUSE) {
    OnMouse();
  } else {
    const KeyInput input = result == KEY_CODE_YES ? KeyInput::Key(static_cast<int>(ch))
                                                  : KeyInput::Char(static_cast<char32_t>(ch));
    for (const KeyEvent& key : keys_.Feed(input, now)) {
      // Keys go nowhere while the screen is not shown, as the mouse does: a dialog the user
      // cannot see must not be answered. Leaving is always possible.
      if (too_small()) {
        if (notice_keys_.Quits(key)) notice_quit_ = true;
        continue;
      }
      Event event;
      event.kind = Event::Kind::kKey;
      event.key = key;
      Queue(event);
    }
    if (std::optional<PasteEvent> paste = keys_.TakePaste(); paste && !too_small()) {
      Event event;
      event.kind = Event::Kind::kPaste;
      event.paste = std::move(*paste);
      Queue(event);
    }
  }
  return true;
}

std::optional<Event> NcursesTerminal::NextEvent(int timeout_ms) {
  const int64_t start = NowMs();
  for (;;) {
    if (QuitRequested() || input_lost_ || notice_quit_) {
      Event event;
      event.kind = Event::Kind::kQuit;
      event.time_ms = NowMs();
      return event;
    }
    if (!pending_.empty()) {
      Event event = pending_.front();
      pending_.pop_front();
      return event;
    }
    if (ReadReadyInput()) continue;
    const int64_t now = NowMs();
    if (std::optional<KeyEvent> esc = keys_.Expire(now); esc && !too_small()) {
      Event event;
      event.kind = Event::Kind::kKey;
      event.key = *esc;
      Queue(event);
      continue;
    }
    // Nothing ready: sleep until input, a signal, the held Esc's deadline or the timeout.
    int64_t wait = -1;
    if (timeout_ms >= 0) {
      wait = start + timeout_ms - now;
      if (wait <= 0) return std::nullopt;
    }
    if (std::optional<int64_t> deadline = keys_.deadline()) {
      const int64_t until_deadline = *deadline - now + 1;
      if (wait < 0 || until_deadline < wait) wait = until_deadline;
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {QuitWakeFd(), POLLIN, 0}};
    const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(wait));
    // EINTR (SIGWINCH) just loops. A terminal that went away would wake poll forever with
    // nothing to read: quit as on SIGHUP instead of spinning.
    if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) && !ReadReadyInput()) {
      input_lost_ = true;
    }
  }
}

// --- Child programs ---

void NcursesTerminal::RunOutside(const std::function<void()>& run) {
  // The order matters (Midnight Commander does the same): modes off, then endwin.
  WriteRaw(kPasteOff);
  mousemask(0, nullptr);
  keypad(stdscr, FALSE);
  endwin();
  stderr_capture_->Pause();
  SetChildHasTerminal(true);
  struct Resume {
    NcursesTerminal* self;
    ~Resume() {
      SetChildHasTerminal(false);
      self->stderr_capture_->Resume();
      refresh();
      flushinp();
      self->EnterCursesModes();
      self->mouse_.Reset();
      clearok(curscr, TRUE);
      self->Repaint();
    }
  } resume{this};
  run();
}

}  // namespace qb::term
