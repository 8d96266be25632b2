// The whole program in tmux at 80 x 25 over a folder of five images: the box catalogued, then a
// file of the third disk restored with its diskette date into a folder chosen with the keyboard
// alone, and a file deleted from the second disk, each time without cycling through the
// images: the changer puts in the disk's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fat/fat_fixture.h"
#include "key_when.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace qb {
namespace {

using testing::KeyWhen;
using testing::QuillboxBinary;
using testing::TempDir;
using testing::TmuxSession;

// The last row that shows `text`, -1 when none does.
int LastRowWith(TmuxSession& tmux, const std::string& text) {
  const std::vector<std::string> lines = tmux.Lines();
  int row = -1;
  for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
    if (lines[r].find(text) != std::string::npos) row = r;
  }
  return row;
}

TEST(BoxOfImagesEndToEnd, CataloguesTheBoxThenRestoresAndDeletesWithoutCyclingImages) {
  TempDir dir;
  const std::string folder = dir.path().string();
  testing::RunOk({"sh", std::string(QB_SOURCE_DIR) + "/tools/make-demo.sh", folder});
  std::filesystem::create_directory(dir.File("restored"));
  TmuxSession::Options options;
  options.dir = folder;
  options.env = {{"QUILLBOX_DRIVE_A", folder + "/floppies"}};
  TmuxSession tmux({QuillboxBinary()}, options);
  ASSERT_TRUE(tmux.WaitForText("No disks are catalogued"));

  // The five images, one per confirmed prompt; the fourth has no label and gets PHOTOS.
  tmux.SendKey("IC");
  for (const char* disk : {"GAMES", "LETTERS", "UTILS"}) {
    KeyWhen(tmux, "Load Diskette for Update", "Enter");
    ASSERT_TRUE(tmux.WaitForText(std::string("Disk ") + disk + " added to"));
  }
  KeyWhen(tmux, "Load Diskette for Update", "Enter");
  KeyWhen(tmux, "Unable to Read Volume Label", "Enter");
  ASSERT_TRUE(tmux.WaitForText("Enter Diskette Volume Label"));
  tmux.SendText("PHOTOS");
  tmux.SendKey("Enter");
  ASSERT_TRUE(tmux.WaitForText("Disk PHOTOS added to"));
  KeyWhen(tmux, "Load Diskette for Update", "Enter");
  ASSERT_TRUE(tmux.WaitForText("Disk BLANK added to"));
  ASSERT_TRUE(tmux.WaitForText("Load Diskette for Update"));
  const std::string before = tmux.Capture();
  tmux.SendKey("Escape");
  tmux.WaitForChange(before);
  ASSERT_TRUE(tmux.WaitForNoText("Load Diskette for Update"));
  EXPECT_TRUE(tmux.WaitForText("UTILS       1210K  11"));
  EXPECT_EQ(tmux.Capture().find("No disks are catalogued"), std::string::npos);

  // The third disk, UTILS: the image in the drive is now the last one, BLANK. Its \UTILS\ lists
  // EXTRAS.ZOO with two members, then FIND.COM.
  tmux.SendKeys({"Home", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("EXTRAS.ZOO"));
  tmux.SendKeys({"Tab", "Home", "Down", "Down", "Down"});
  ASSERT_TRUE(tmux.WaitForText("05/20/1990 @ 14:30:00"));
  tmux.SendKey("C-r");
  ASSERT_TRUE(tmux.WaitForText("Restore From Floppy Disk To Hard Disk"));
  ASSERT_TRUE(tmux.WaitForText("FIND.COM"));
  // The directory list starts in the program's folder with Restore focused; the keyboard alone
  // goes round to the directory list (Close, drives, directories), opens the folder's last
  // subfolder, "restored", and comes back round to Restore.
  ASSERT_TRUE(tmux.WaitForText("Select path to restore to."));
  tmux.SendKeys({"Tab", "Tab", "Tab", "End", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("restored"));
  tmux.SendKeys({"Tab", "Enter"});
  KeyWhen(tmux, "Proceed with restoring file:   FIND.COM", "Enter");
  ASSERT_TRUE(tmux.WaitForText("Restore operation completed"));
  EXPECT_TRUE(tmux.WaitForText("O.K."));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("restored/FIND.COM")), "find tool\r\n");
  struct stat st {};
  ASSERT_EQ(stat(dir.File("restored/FIND.COM").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, testing::FixtureTime(1990, 5, 20, 14, 30, 0));  // TZ=UTC in the pane
  tmux.SendKey("M-c");
  ASSERT_TRUE(tmux.WaitForNoText("Restore From Floppy Disk To Hard Disk"));

  // The second disk, LETTERS: MEMO2.TXT of \DOCS\MEMOS\ (the last line that names it; the one
  // before is the member of MEMOS.LZH) deleted with Del and Yes, no diskette asked for.
  const int letters = LastRowWith(tmux, "LETTERS      722K");
  ASSERT_GE(letters, 0);
  tmux.Click(letters, 5);
  ASSERT_TRUE(tmux.WaitForText("MEMOS.LZH"));
  const int memo = LastRowWith(tmux, "MEMO2.TXT");
  ASSERT_GE(memo, 0);
  tmux.Click(memo, 32);
  ASSERT_TRUE(tmux.WaitForText("11/30/1992 @ 17:45:10"));
  tmux.SendKey("DC");
  KeyWhen(tmux, "Delete \\DOCS\\MEMOS\\MEMO2.TXT?", "y");
  ASSERT_TRUE(tmux.WaitForText("Disk LETTERS updated in"));
  EXPECT_EQ(tmux.Capture().find("Prepare to Delete File"), std::string::npos);
  EXPECT_TRUE(tmux.WaitForText("LETTERS      723K  8"));

  const std::string mdir =
      testing::RunOk({"mdir", "-/", "-a", "-i", folder + "/floppies/02-letters.img", "::"});
  EXPECT_EQ(mdir.find("MEMO2    TXT"), std::string::npos) << mdir;
  EXPECT_NE(mdir.find("MEMO1    TXT"), std::string::npos) << mdir;
  EXPECT_EQ(testing::Run({"fsck.fat", "-n", folder + "/floppies/02-letters.img"}).status, 0);

  tmux.SendKey("M-f");
  KeyWhen(tmux, "Exit", "x");
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace qb
