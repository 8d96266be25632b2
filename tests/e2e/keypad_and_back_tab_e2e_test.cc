// Keys that terminals send in forms their description does not list: Shift+Tab as ESC [ Z
// where terminfo has another back-tab or none (linux, vt220), and the numeric keypad in
// application mode (ESC O M for Enter, ESC O p .. ESC O y for the digits), which the program
// itself switches on with the cursor keys' mode.
#include <gtest/gtest.h>

#include <string>

#include "main_window_screens.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::InFolder;
using testing::kDiskList;
using testing::kFileList;
using testing::ListHasFocus;
using testing::QuillboxBinary;
using testing::StartMakingDatabaseDb;
using testing::TempDir;
using testing::TmuxSession;
using testing::WaitForOpenFailure;

class BackTabEndToEnd : public ::testing::TestWithParam<const char*> {};

TEST_P(BackTabEndToEnd, ShiftTabMovesTheFocusBack) {
  TempDir dir;
  TmuxSession tmux({QuillboxBinary()}, InFolder(dir, GetParam()));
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
  TmuxSession tmux({QuillboxBinary()}, InFolder(dir, GetParam()));
  ASSERT_TRUE(WaitForOpenFailure(tmux));
  tmux.SendKey("KPEnter");
  EXPECT_TRUE(tmux.WaitForNoText("Please select a different database", 3000));
  tmux.SendKey("Enter");  // goes on when keypad Enter was lost
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));

  StartMakingDatabaseDb(tmux);
  if (HasFatalFailure()) return;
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
