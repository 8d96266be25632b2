// End-to-end tests in a real terminal: a private tmux server (its own socket and config)
// running one program in an 80 x 25 pane, driven by keys, text and mouse bytes, read back
// with capture-pane. Waits poll the screen; nothing sleeps a fixed time.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qb::testing {

enum class TmuxMouseButton { kLeft, kMiddle, kRight, kWheelUp, kWheelDown };

class TmuxSession {
 public:
  struct Options {
    std::string dir;  // working directory of the program; empty: the test's own
    std::vector<std::pair<std::string, std::string>> env{};  // more for the program; these win
    int width = 80;
    int height = 25;
    // TERM inside the pane; another value (xterm, an 8-colour terminal) is set for the
    // program alone, since tmux gives every pane its default-terminal.
    std::string term = "tmux-256color";
  };

  // Starts the server and runs `command` (argv, no shell) in its pane with an environment of
  // its own: TERM, LANG and LC_ALL=C.UTF-8, TZ=UTC, an empty HOME, the test's PATH and
  // TMPDIR, and `options.env`; nothing else of the user's. Fails the test when tmux cannot
  // start.
  explicit TmuxSession(const std::vector<std::string>& command);
  TmuxSession(const std::vector<std::string>& command, const Options& options);
  ~TmuxSession();  // kills the server
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // --- Input ---
  // tmux key names, each sent as one key: "Up", "F1", "M-x" (Alt+x), "C-x", "BTab", "Enter".
  void SendKeys(const std::vector<std::string>& keys);
  void SendKey(const std::string& key) { SendKeys({key}); }
  // Literal UTF-8 text (send-keys -l).
  void SendText(const std::string& utf8);
  // A mouse press or release at a 0-based cell, as the bytes ncurses expects: X10 under
  // tmux-256color, SGR under an xterm TERM. A press and its release must be separate sends.
  void SendMouse(TmuxMouseButton button, bool press, int row, int col);
  // Press, then release, at a cell.
  void Click(int row, int col, TmuxMouseButton button = TmuxMouseButton::kLeft);
  void Resize(int width, int height);

  // --- Screen ---
  // The pane's text, one line per row (capture-pane -p); with `colors`, SGR escapes too (-e).
  std::string Capture(bool colors = false) const;
  std::vector<std::string> Lines() const;
  // The scrolled-off history and the screen. tmux scrolls a dead pane's screen one line to
  // write its "Pane is dead" line, so what a program printed last before exiting may be there.
  std::string CaptureWithHistory() const;
  // The colours the terminal shows at a 0-based cell, in its own numbers (0-7 normal, 8-15
  // bright, as tmux reports them), -1 for the terminal's default.
  struct CellColors {
    int fg = -1;
    int bg = -1;
    bool bold = false;
  };
  CellColors ColorsAt(int row, int col) const;
  // Waits (polling every 25 ms) until the screen contains `text`; on timeout fails the test
  // with the last screen and returns false.
  bool WaitForText(const std::string& text, int timeout_ms = 10000);
  // Waits until the screen no longer contains `text`.
  bool WaitForNoText(const std::string& text, int timeout_ms = 10000);
  // Waits until `ready` holds for the captured screen; `what` names it in the failure.
  bool WaitFor(const std::function<bool(const std::string& screen)>& ready, const std::string& what,
               int timeout_ms = 10000, bool colors = false);
  // Waits until the screen differs from `before` (after Escape, before the next key).
  bool WaitForChange(const std::string& before, int timeout_ms = 10000);

  // --- Program ---
  // The cursor cell (row, col) and whether the cursor is shown.
  struct Cursor {
    int row = 0;
    int col = 0;
    bool visible = false;
  };
  Cursor CursorPosition() const;
  int ProgramPid() const;
  // Waits for the program to end: its exit status, 128 + the signal that killed it, or -1
  // when it did not end in time (the test fails then).
  int WaitForExit(int timeout_ms = 10000);

  // tmux with this session's socket, for anything else: Tmux({"display", "-p", "..."}).
  std::string Tmux(const std::vector<std::string>& args) const;

 private:
  std::string Target() const { return "=" + session_ + ":"; }

  std::string socket_;
  std::string session_ = "qb";
  std::string term_;
  std::string config_path_;
  std::string home_;  // the program's HOME: an empty folder of its own
};

}  // namespace qb::testing
