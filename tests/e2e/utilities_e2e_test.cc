// The database utilities in the real program: Compress, Expand and a sort from the keyboard,
// and what the next look at the file finds.
#include <gtest/gtest.h>

#include <string>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::FixtureDisk;
using testing::FixtureFile;
using testing::TmuxSession;

TEST(UtilitiesEndToEnd, CompressExpandAndSortFromTheKeyboard) {
  testing::TempDir dir;
  // WORK is stored before GAMES with a deleted disk between them, so Compress has something to
  // drop and a listing that begins with GAMES shows a changed order.
  testing::WriteFileBytes(
      dir.File("SAMPLE.QBW"),
      testing::BuildDatabase(
          4,
          {FixtureDisk("WORK", 12, {{"\\", {FixtureFile("A.DOC", 0, 0, "kept note")}}}),
           FixtureDisk(testing::kDeleted), FixtureDisk("GAMES", 360, {{"\\", {FixtureFile("B")}}})},
          40, 0));
  TmuxSession::Options options;
  options.dir = dir.path().string();
  TmuxSession tmux({testing::QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("GAMES"));

  tmux.SendKey("M-u");
  // Each menu letter is sent only after its item is on the screen, because a key sent too early
  // would reach the main window instead of the menu.
  ASSERT_TRUE(tmux.WaitForText("Compress Database"));
  tmux.SendKey("c");
  ASSERT_TRUE(tmux.WaitForText("compressed O.K."));

  tmux.SendKey("M-u");
  ASSERT_TRUE(tmux.WaitForText("Expand Database"));
  tmux.SendKey("e");
  ASSERT_TRUE(tmux.WaitForText("Enter Expanded Database Size"));
  tmux.SendText("30");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("expanded O.K."));

  tmux.SendKey("C-n");
  ASSERT_TRUE(tmux.WaitForText("Disk name sort complete."));
  tmux.SendKey("M-f");
  ASSERT_TRUE(tmux.WaitForText("Exit"));
  tmux.SendKey("x");
  // The program has to be gone before the file is looked at, so that the checks below read what it
  // left on disk through new processes.
  EXPECT_EQ(tmux.WaitForExit(), 0);

  const std::string path = dir.File("SAMPLE.QBW");
  const std::string info = testing::RunOk({testing::QuillboxBinary(), "info", path});
  // 30 is the size typed into the Expand dialog above.
  EXPECT_NE(info.find("slots: 30\n"), std::string::npos) << info;
  EXPECT_NE(info.find("dead file records: 0\n"), std::string::npos) << info;
  const std::string disks = testing::RunOk({testing::QuillboxBinary(), "disks", path});
  EXPECT_EQ(disks.substr(0, 5), "GAMES") << disks;
  const std::string files = testing::RunOk({testing::QuillboxBinary(), "files", path, "WORK"});
  // The note belongs to a file of WORK, so finding it shows that the text stayed with its file
  // through all three operations.
  EXPECT_NE(files.find("kept note"), std::string::npos) << files;
}

}  // namespace
}  // namespace qb
