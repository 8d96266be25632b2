// Keys that terminals send in forms their description does not list: Shift+Tab as ESC [ Z
// where terminfo has another back-tab or none (linux, vt220), and the numeric keypad in
// application mode (ESC O M for Enter, ESC O p .. ESC O y for the digits), which the program
// itself switches on with the cursor keys' mode.
#include <gtest/gtest.h>

#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

// Whether the list's frame (the Disk List is the first on the row under the headings, the
// File List the second) is drawn with the double line of the focused control.
bool ListHasFocus(const std::string& screen, int list) {
  const size_t headings = screen.find("Disk Name");
  if (headings == std::string::npos) return false;
  const size_t from = screen.find('\n', headings) + 1;
  const std::string line = screen.substr(from, screen.find('\n', from) - from);
  int corner = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const bool doubled = line.compare(i, 3, "╔") == 0;
    if (!doubled && line.compare(i, 3, "┌") != 0) continue;
    if (corner++ == list) return doubled;
  }
  return false;
}

constexpr int kDiskList = 0;
constexpr int kFileList = 1;

TmuxSession::Options EmptyFolder(const TempDir& dir, const std::string& term) {
  TmuxSession::Options options;
  options.dir = dir.path().string();
  options.term = term;
  return options;
}

// No database in the folder: the open failure's box is up first.
bool WaitForOpenFailure(TmuxSession& tmux) {
  return tmux.WaitForText("Please select a different database for use.");
}

class BackTabEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(BackTabEndToEnd, ShiftTabMovesTheFocusBack) {
  TempDir dir;
  TmuxSession tmux({QuillboxBinary()}, EmptyFolder(dir, GetParam()));
  ASSERT_TRUE(WaitForOpenFailure(tmux));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return ListHasFocus(s, kDiskList); },
                           "the Disk List with the focus"));
  tmux.SendKey("Tab");
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return ListHasFocus(s, kFileList); },
                           "the File List with the focus after Tab"));
  tmux.SendKey("BTab");  // ESC [ Z, whatever TERM says
  EXPECT_TRUE(tmux.WaitFor([](const std::string& s) { return ListHasFocus(s, kDiskList); },
                           "the Disk List with the focus again after Shift+Tab", 3000));
}

INSTANTIATE_TEST_SUITE_P(Terms, BackTabEndToEnd, ::testing::Values("linux", "vt220", "vt100"));

class KeypadEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(KeypadEndToEnd, KeypadEnterAnswersABoxAndKeypadDigitsType) {
  TempDir dir;
  TmuxSession tmux({QuillboxBinary()}, EmptyFolder(dir, GetParam()));
  ASSERT_TRUE(WaitForOpenFailure(tmux));
  tmux.SendKey("KPEnter");
  EXPECT_TRUE(tmux.WaitForNoText("Please select a different database", 3000));
  tmux.SendKey("Enter");  // goes on when keypad Enter was lost
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));

  tmux.SendKey("M-u");
  ASSERT_TRUE(tmux.WaitForText("Make a Database"));
  tmux.SendKey("m");
  ASSERT_TRUE(tmux.WaitForText("Create a Quillbox for DOS Database"));
  tmux.SendText("db");
  ASSERT_TRUE(tmux.WaitForText("db "));
  tmux.SendKeys({"KP1", "KP7", "KP0"});
  tmux.SendText("x");
  EXPECT_TRUE(tmux.WaitForText("db170x", 3000));
}

INSTANTIATE_TEST_SUITE_P(Terms, KeypadEndToEnd, ::testing::Values("tmux-256color", "xterm"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace qb
