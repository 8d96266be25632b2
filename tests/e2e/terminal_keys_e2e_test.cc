// Keys of a terminal whose TERM does not match what it sends: tmux sends Home and End as
// ESC [ 1 ~ and ESC [ 4 ~, which the xterm-256color description does not list. Such a sequence
// must never reach a text box as typed characters, where it would end up in a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "main_window_screens.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

TEST(TerminalKeysEndToEnd, UnlistedHomeAndEndTypeNothingIntoANewDatabaseName) {
  TempDir dir;
  TmuxSession tmux({QuillboxBinary()}, testing::InFolder(dir, "xterm-256color"));
  ASSERT_TRUE(testing::WaitForOpenFailure(tmux));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("Please select a different database"));

  testing::StartMakingDatabaseDb(tmux);
  if (HasFatalFailure()) return;
  tmux.SendKey("Home");
  tmux.SendText("x");
  ASSERT_TRUE(tmux.WaitFor(
      [](const std::string& screen) {
        for (const char* typed : {"xdb", "dbx", "1~x"}) {
          if (screen.find(typed) != std::string::npos) return true;
        }
        return false;
      },
      "the x typed"));
  tmux.SendKey("End");
  tmux.SendText("y");
  // Whether Home and End move the caret or do nothing, no sequence tail is typed.
  ASSERT_TRUE(tmux.WaitFor(
      [](const std::string& screen) {
        return screen.find("xdby") != std::string::npos || screen.find("dbxy") != std::string::npos;
      },
      "the name typed, without 1~ or 4~"));
  EXPECT_EQ(tmux.Capture().find("1~"), std::string::npos) << tmux.Capture();
  EXPECT_EQ(tmux.Capture().find("4~"), std::string::npos) << tmux.Capture();

  tmux.SendKey("Enter");
  tmux.SendText("5");
  tmux.SendKey("Enter");
  tmux.SendKey("Enter");  // OK
  ASSERT_TRUE(tmux.WaitForText("created O.K."));
  EXPECT_TRUE(std::filesystem::exists(dir.File("XDBY.QBW")) ||
              std::filesystem::exists(dir.File("DBXY.QBW")));
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForNoText("created O.K."));
  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Exit"));
  tmux.SendKey("x");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace qb
