// The whole program under terminal descriptions other than tmux's own: 8 colours, no
// alternate screen, no colours at all, no way to hide the cursor. Each must draw the window,
// take the keys and leave the terminal as it found it on Exit.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "main_window_screens.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::kDiskList;
using testing::kFileList;
using testing::ListHasFocus;
using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

class TerminalVariantsEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalVariantsEndToEnd, DrawsTakesKeysAndRestoresTheTerminalOnExit) {
  TempDir dir;
  TmuxSession::Options options;
  options.dir = dir.path().string();
  options.term = GetParam();
  // A shell around the program reports how it left the terminal, and keeps the pane alive.
  TmuxSession tmux({"sh", "-c", "\"$0\"; echo exit=$?; stty -a; exec sleep 60", QuillboxBinary()},
                   options);
  // No database here: the open failure's box comes first; Enter answers it.
  ASSERT_TRUE(tmux.WaitForText("Please select a different database for use."));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));
  ASSERT_TRUE(tmux.WaitForText("Quillbox for DOS Version 8.00"));
  EXPECT_TRUE(
      tmux.WaitForText("└──────────────────────────────────────────────────────────────"
                       "────────────────┘"));
  ASSERT_TRUE(tmux.WaitFor([](const std::string& s) { return ListHasFocus(s, kDiskList); },
                           "the Disk List with the focus"));
  tmux.SendKey("Tab");
  EXPECT_TRUE(tmux.WaitFor([](const std::string& s) { return ListHasFocus(s, kFileList); },
                           "the File List with the focus after Tab"));

  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Dos Shell"));
  tmux.SendKey("x");
  ASSERT_TRUE(tmux.WaitForText("exit=0"));
  ASSERT_TRUE(tmux.WaitForText("speed"));  // stty has written its report
  const std::string after = tmux.Capture();
  for (const char* mode : {"echo", "icanon", "isig", "icrnl", "opost"}) {
    // stty writes a mode off as -mode.
    EXPECT_TRUE(std::regex_search(after, std::regex(std::string("(^|\\s)") + mode + "(\\s|$)")))
        << mode << " is off after Exit:\n"
        << after;
  }
  // What the program switched on is off again, and the cursor is shown.
  const std::string modes = tmux.Tmux({"display", "-p", "-t", "=qb:",
                                       "#{mouse_any_flag}#{keypad_cursor_flag}#{keypad_flag}"
                                       "#{alternate_on} #{cursor_flag}"});
  EXPECT_EQ(modes, "0000 1\n") << "mouse, cursor keys, keypad, alternate screen; cursor";
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalVariantsEndToEnd,
                         ::testing::Values("xterm", "screen", "linux", "vt100", "vt220"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// A terminal that cannot show the window is refused with its reason, and the program ends.
TEST(TerminalRefusalEndToEnd, UnknownAndCursorlessTerminalsAreRefused) {
  for (const char* term : {"no-such-terminal", "dumb"}) {
    TempDir dir;
    TmuxSession::Options options;
    options.dir = dir.path().string();
    options.term = term;
    TmuxSession tmux({"sh", "-c", "\"$0\" 2>&1; echo exit=$?; exec sleep 60", QuillboxBinary()},
                     options);
    EXPECT_TRUE(tmux.WaitForText(std::string("cannot use the terminal (TERM=") + term + ")"))
        << term;
    EXPECT_TRUE(tmux.WaitForText("exit=1")) << term;
  }
}

}  // namespace
}  // namespace qb
