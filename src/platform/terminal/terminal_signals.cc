/*
 * Handles two groups of signals, with the state in file-level variables because a handler is
 * passed no object. A quit signal sets a lasting flag and writes to a pipe; a fatal one restores
 * the terminal, then lets the signal strike again under the previous handler. The restore data
 * must be complete before the handlers go in. Removing the handlers keeps the flag and the pipe.
 */
#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/terminal/stderr_capture.h"

namespace qb::term {
namespace {

constexpr std::array<int, 4> kQuitSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile sig_atomic_t quit_requested = 0;  // the first quit signal's number, 0 before
volatile sig_atomic_t child_has_terminal = 0;
int wake_pipe[2] = {-1, -1};

// Copied out of the std::string so the handler reads plain memory.
char reset_bytes[256];
size_t reset_length = 0;
TerminalRestore restore_state;
volatile sig_atomic_t restored = 0;

struct sigaction previous_quit[kQuitSignals.size()];
struct sigaction previous_fatal[kFatalSignals.size()];
bool installed = false;

void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n <= 0) return;
    data += n;
    length -= static_cast<size_t>(n);
  }
}

void OnQuitSignal(int sig) {
  if (child_has_terminal && (sig == SIGINT || sig == SIGQUIT)) return;
  // write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  if (quit_requested == 0) quit_requested = sig;
  if (wake_pipe[1] >= 0) {
    const char byte = 1;
    // The pipe does not block; if it is full, bytes are already waiting and this one is not
    // needed.
    ssize_t ignored = write(wake_pipe[1], &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  if (!restored) {
    // Set before the work, so a different fatal signal arriving meanwhile does not start it again.
    restored = 1;
    if (restore_state.tty_fd >= 0) {
      WriteAll(restore_state.tty_fd, reset_bytes, reset_length);
      if (restore_state.have_modes) tcsetattr(restore_state.tty_fd, TCSANOW, &restore_state.modes);
    }
    // After the reset sequence, so the captured text does not go to the screen being left.
    if (restore_state.saved_stderr_fd >= 0) {
      dup2(restore_state.saved_stderr_fd, STDERR_FILENO);
      if (restore_state.capture_fd >= 0) CopyCapturedText(restore_state.capture_fd, STDERR_FILENO);
    }
  }
  // The signal stays blocked while its handler runs, so the raise below takes effect on return,
  // with the handler put back here.
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &previous_fatal[i], nullptr);
  }
  // A fault from the processor repeats when the handler returns and reaches the previous
  // handler with its real details; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) raise(sig);
}

}  // namespace

void InstallTerminalSignals(const TerminalRestore& restore) {
  // Otherwise our own handlers would be saved as the previous ones, and a fatal signal would come
  // back to OnFatalSignal.
  if (installed) RemoveTerminalSignals();
  restore_state = restore;
  reset_length = std::min(restore.reset_sequence.size(), sizeof reset_bytes);
  std::memcpy(reset_bytes, restore.reset_sequence.data(), reset_length);
  restored = 0;
  // Made once and kept for later installs; without it the flag still works.
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    wake_pipe[0] = wake_pipe[1] = -1;
  }

  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigemptyset(&quit.sa_mask);
  quit.sa_flags = 0;  // no SA_RESTART: a blocking read returns so the loop sees the flag
  for (size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], &quit, &previous_quit[i]);
  }

  struct sigaction fatal {};
  fatal.sa_sigaction = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_SIGINFO;
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &fatal, &previous_fatal[i]);
  }
  installed = true;
}

void RemoveTerminalSignals() {
  if (!installed) return;
  for (size_t i = 0; i < kQuitSignals.size(); ++i) {
    sigaction(kQuitSignals[i], &previous_quit[i], nullptr);
  }
  for (size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &previous_fatal[i], nullptr);
  }
  installed = false;
}

bool QuitRequested() {
  return quit_requested != 0;
}

int QuitSignal() {
  return quit_requested;
}

void SetChildHasTerminal(bool value) {
  child_has_terminal = value ? 1 : 0;
}

int QuitWakeFd() {
  return wake_pipe[0];
}

}  // namespace qb::term
