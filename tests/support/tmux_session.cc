#include "support/tmux_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "support/run_command.h"

namespace qb::testing {
namespace {

constexpr int kPollMs = 25;

// default-shell: tmux would take the user's $SHELL.
constexpr const char* kConfig =
    "set -g default-shell /bin/sh\n"
    "set -g status off\n"
    "set -g remain-on-exit on\n"
    "set -g default-terminal \"tmux-256color\"\n"
    "set -g history-limit 1000\n";

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string UniqueSocketName() {
  static std::atomic<int> counter{0};
  return "qbtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

TmuxSession::TmuxSession(const std::vector<std::string>& command)
    : TmuxSession(command, Options{}) {}

TmuxSession::TmuxSession(const std::vector<std::string>& command, const Options& options)
    : socket_(UniqueSocketName()), term_(options.term) {
  const std::string scratch =
      (::testing::TempDir().empty() ? std::string("/tmp/") : ::testing::TempDir()) + socket_;
  config_path_ = scratch + ".conf";
  if (FILE* f = std::fopen(config_path_.c_str(), "w")) {
    std::fputs(kConfig, f);
    std::fclose(f);
  }
  home_ = scratch + ".home";
  std::error_code ec;
  std::filesystem::create_directory(home_, ec);
  std::vector<std::string> args = {"new-session", "-d",
                                   "-s",          session_,
                                   "-x",          std::to_string(options.width),
                                   "-y",          std::to_string(options.height)};
  char cwd[4096];
  const std::string dir =
      !options.dir.empty() ? options.dir : (getcwd(cwd, sizeof cwd) ? cwd : "/");
  args.insert(args.end(), {"-c", dir});
  // The program starts from an empty environment, so nothing of the user's reaches it: no
  // drive map (QUILLBOX_DRIVE_x, $MTOOLSRC, ~/.mtoolsrc), no LINES or COLUMNS that would
  // override the pane's size, no time zone, locale, print command or shell of theirs.
  args.insert(args.end(), {"env", "-i", "HOME=" + home_, "TERM=" + options.term, "LANG=C.UTF-8",
                           "LC_ALL=C.UTF-8", "TZ=UTC",
                           // No console mouse inside tmux: under TERM=linux ncurses would load
                           // it, and the library leaks what the sanitizer build reports.
                           "NCURSES_GPM_TERMS="});
  for (const char* kept : {"PATH", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(kept)) args.push_back(std::string(kept) + "=" + value);
  }
  for (const auto& [name, value] : options.env) args.push_back(name + "=" + value);
  args.insert(args.end(), command.begin(), command.end());
  std::vector<std::string> argv = {"env", "-u",    "TMUX", "LANG=C.UTF-8", "tmux",
                                   "-L",  socket_, "-f",   config_path_};
  argv.insert(argv.end(), args.begin(), args.end());
  const CommandResult r = Run(argv);
  EXPECT_EQ(r.status, 0) << "tmux did not start: " << r.output;
}

TmuxSession::~TmuxSession() {
  Run({"tmux", "-L", socket_, "kill-server"});
  std::remove(config_path_.c_str());
  std::error_code ec;
  std::filesystem::remove_all(home_, ec);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"tmux", "-L", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  const CommandResult r = Run(argv);
  EXPECT_EQ(r.status, 0) << "tmux " << (args.empty() ? "" : args[0]) << ": " << r.output;
  return r.output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) Tmux({"send-keys", "-t", Target(), key});
}

void TmuxSession::SendText(const std::string& utf8) {
  Tmux({"send-keys", "-t", Target(), "-l", utf8});
}

void TmuxSession::SendMouse(TmuxMouseButton button, bool press, int row, int col) {
  static constexpr int kCodes[] = {0, 1, 2, 64, 65};
  const int code = kCodes[static_cast<int>(button)];
  if (term_.rfind("xterm", 0) == 0) {
    // SGR: ESC [ < button ; col+1 ; row+1, then M for a press, m for a release.
    SendText("\033[<" + std::to_string(code) + ";" + std::to_string(col + 1) + ";" +
             std::to_string(row + 1) + (press ? "M" : "m"));
    return;
  }
  // X10: ESC [ M, then 32 + button (3 for any release), 33 + col, 33 + row.
  std::string bytes = "\033[M";
  bytes += static_cast<char>(32 + (press ? code : 3));
  bytes += static_cast<char>(33 + col);
  bytes += static_cast<char>(33 + row);
  SendText(bytes);
}

void TmuxSession::Click(int row, int col, TmuxMouseButton button) {
  SendMouse(button, true, row, col);
  SendMouse(button, false, row, col);
}

void TmuxSession::Resize(int width, int height) {
  Tmux(
      {"resize-window", "-t", Target(), "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::string TmuxSession::Capture(bool colors) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", Target()};
  if (colors) args.push_back("-e");
  return Tmux(args);
}

std::string TmuxSession::CaptureWithHistory() const {
  return Tmux({"capture-pane", "-p", "-t", Target(), "-S", "-"});
}

std::vector<std::string> TmuxSession::Lines() const {
  std::vector<std::string> lines;
  const std::string screen = Capture();
  size_t start = 0;
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    lines.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

// Applies the parameters of one SGR sequence ("1;38;5;196" or "" for a reset).
void ApplySgr(const std::string& params, TmuxSession::CellColors& c) {
  std::vector<int> p;
  size_t start = 0;
  while (start <= params.size()) {
    size_t end = params.find(';', start);
    if (end == std::string::npos) end = params.size();
    p.push_back(std::atoi(params.substr(start, end - start).c_str()));
    start = end + 1;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      c = TmuxSession::CellColors{};
    } else if (n == 1) {
      c.bold = true;
    } else if (n == 22) {
      c.bold = false;
    } else if (n >= 30 && n <= 37) {
      c.fg = n - 30;
    } else if (n >= 90 && n <= 97) {
      c.fg = n - 90 + 8;
    } else if (n == 39) {
      c.fg = -1;
    } else if (n >= 40 && n <= 47) {
      c.bg = n - 40;
    } else if (n >= 100 && n <= 107) {
      c.bg = n - 100 + 8;
    } else if (n == 49) {
      c.bg = -1;
    } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (n == 38 ? c.fg : c.bg) = p[i + 2];
      i += 2;
    }
  }
}

}  // namespace

TmuxSession::CellColors TmuxSession::ColorsAt(int row, int col) const {
  // capture-pane -e writes a colour only where it changes, and goes on with it on the next
  // line: read from the top. It also drops trailing blanks but keeps their colour codes, so a
  // cell past the end of its line has the colour the line ends with.
  const std::string screen = Capture(true);
  CellColors colors;
  int r = 0;
  int cell = 0;
  for (size_t pos = 0; pos < screen.size();) {
    if (screen[pos] == '\033' && pos + 1 < screen.size() && screen[pos + 1] == '[') {
      const size_t end = screen.find_first_of("ABCDEFGHJKSTfmnsu", pos + 2);
      if (end == std::string::npos) break;
      if (screen[end] == 'm') ApplySgr(screen.substr(pos + 2, end - pos - 2), colors);
      pos = end + 1;
      continue;
    }
    if (screen[pos] == '\n') {
      if (r == row) return colors;
      ++r;
      cell = 0;
      ++pos;
      continue;
    }
    if (r == row && cell == col) return colors;
    // One cell per character: skip the UTF-8 continuation bytes.
    ++pos;
    while (pos < screen.size() && (static_cast<unsigned char>(screen[pos]) & 0xC0) == 0x80) ++pos;
    ++cell;
  }
  return colors;
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& ready,
                          const std::string& what, int timeout_ms, bool colors) {
  const int64_t deadline = NowMs() + timeout_ms;
  std::string screen;
  for (;;) {
    screen = Capture(colors);
    if (ready(screen)) return true;
    if (NowMs() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  ADD_FAILURE() << "timed out after " << timeout_ms << " ms waiting for " << what
                << "; last screen:\n"
                << screen;
  return false;
}

bool TmuxSession::WaitForText(const std::string& text, int timeout_ms) {
  return WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; },
                 "\"" + text + "\"", timeout_ms);
}

bool TmuxSession::WaitForNoText(const std::string& text, int timeout_ms) {
  return WaitFor([&](const std::string& s) { return s.find(text) == std::string::npos; },
                 "\"" + text + "\" to go", timeout_ms);
}

bool TmuxSession::WaitForChange(const std::string& before, int timeout_ms) {
  return WaitFor([&](const std::string& s) { return s != before; }, "the screen to change",
                 timeout_ms);
}

TmuxSession::Cursor TmuxSession::CursorPosition() const {
  const std::string out =
      Tmux({"display", "-p", "-t", Target(), "#{cursor_y} #{cursor_x} #{cursor_flag}"});
  Cursor cursor;
  int visible = 0;
  if (std::sscanf(out.c_str(), "%d %d %d", &cursor.row, &cursor.col, &visible) == 3) {
    cursor.visible = visible != 0;
  }
  return cursor;
}

int TmuxSession::ProgramPid() const {
  return std::atoi(Tmux({"display", "-p", "-t", Target(), "#{pane_pid}"}).c_str());
}

namespace {

// The wait status of a zombie, from the last field of /proc/PID/stat; -1 if it is no zombie.
int ZombieWaitStatus(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= stat.size() || stat[name_end + 2] != 'Z') {
    return -1;
  }
  const size_t last = stat.find_last_of(' ', stat.find_last_not_of(" \n"));
  return std::atoi(stat.c_str() + last + 1);
}

}  // namespace

int TmuxSession::WaitForExit(int timeout_ms) {
  const int64_t deadline = NowMs() + timeout_ms;
  for (;;) {
    const std::string out = Tmux(
        {"display", "-p", "-t", Target(), "#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}"});
    int dead = 0;
    int status = -1;
    int signal = 0;
    if (std::sscanf(out.c_str(), "%d:%d:", &dead, &status) == 2 && dead == 1) return status;
    if (std::sscanf(out.c_str(), "%d::%d", &dead, &signal) == 2 && dead == 1) {
      return 128 + signal;
    }
    // tmux 3.3 marks the pane dead when its terminal closes, but now and then misses the
    // child's exit and never reaps it: read the zombie's status from /proc then.
    if (dead == 1) {
      const int wait_status = ZombieWaitStatus(ProgramPid());
      if (wait_status >= 0 && WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
      if (wait_status >= 0 && WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
    }
    if (NowMs() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  ADD_FAILURE() << "the program did not end within " << timeout_ms << " ms; last screen:\n"
                << Capture();
  return -1;
}

}  // namespace qb::testing
