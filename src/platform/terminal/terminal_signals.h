// Signals while the screen is up. SIGTERM, SIGHUP, SIGINT and SIGQUIT only set a flag (and
// wake the event loop), so the program quits cleanly through its loop; fatal signals put the
// terminal back with async-signal-safe writes, show the captured standard error, then take their
// usual course (the previous handler, or the default action).
#pragma once

#include <termios.h>

#include <string>

namespace qb::term {

struct TerminalRestore {
  int tty_fd = -1;  // where the reset sequence goes; its modes are restored
  termios modes{};  // the modes before the screen was set up
  bool have_modes = false;
  std::string reset_sequence;  // leaves the alternate screen, shows the cursor, mouse off
  int saved_stderr_fd = -1;    // real standard error, or -1
  int capture_fd = -1;         // captured standard error, or -1
};

// Installs the handlers; `restore` is copied for the fatal-signal handler.
void InstallTerminalSignals(const TerminalRestore& restore);
// Puts the previous handlers back.
void RemoveTerminalSignals();

// True once a quit signal came; stays true.
bool QuitRequested();
// The number of the first quit signal that came, 0 when none: the program ends with status
// 128 + it once the terminal is back, as a shell expects of a program a signal ended.
int QuitSignal();

// While a child program has the terminal, Ctrl+C and Ctrl+\ there reach our process group
// too: they are meant for the child, so SIGINT and SIGQUIT are ignored meanwhile. (Handled,
// not SIG_IGN, so the child still starts with their default action.)
void SetChildHasTerminal(bool child_has_terminal);
// Becomes readable when a quit signal comes, so a poll() wakes up; -1 if unavailable.
int QuitWakeFd();

}  // namespace qb::term
