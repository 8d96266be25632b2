// The File List after a catalogue of a diskette that could not be written to the database (an
// Add/Update Disks that read another disk's block, a file deleted from its diskette): its rows
// must still lead to the files they show, and a comment saved on one must land on that file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "database/disk_block.h"
#include "support/failing_writes.h"
#include "support/run_command.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::kDate;
using testing::kTime;

using testing::FileSizeLimit;

class FailedUpdateTest : public testing::MainWindowTest {
 protected:
  // Drive A: holds a diskette labelled `label` with the files `names` in its root.
  void DisketteInDriveA(const std::string& label, const std::vector<std::string>& names) {
    const std::string image = dir_.File("a.img");
    testing::RunOk({"mkfs.fat", "-C", "-n", label, image, "360"});
    for (const std::string& name : names) {
      const std::string file = dir_.File(name);
      testing::WriteFileBytes(file, name);
      testing::RunOk({"mcopy", "-i", image, file, "::"});
    }
    session_.drives.UseMap({});
    session_.drives.Map('A', {image});
  }
  size_t DatabaseSize() { return testing::ReadFileBytes(path_).size(); }
};

TEST_F(FailedUpdateTest, TheFileListStillLeadsToTheFilesItShows) {
  Start(testing::BuildDatabase(
      4, {FixtureDisk("GAMES", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT", kDate, kTime)}}}),
          FixtureDisk("WORK", 720,
                      {FixtureDirectory{"\\SUB\\",
                                        {FixtureFile("W1.TXT"), FixtureFile("W2.TXT"),
                                         FixtureFile("W3.TXT")}}})}));
  // A diskette labelled WORK, so that Ins updates the disk in use and reads its old block.
  DisketteInDriveA("WORK", {"NEW.TXT"});
  ClickLine("DISKLIST", 0);  // GAMES
  Settle();
  ASSERT_EQ(ListLines("FILELIST"), std::vector<std::string>{"A.TXT           "});
  {
    const FileSizeLimit limit(DatabaseSize());
    Key(term::key::kInsert);
    Enter();           // the diskette is in the drive
    Key('Y', 0, 'y');  // update WORK: its new block cannot be appended
    Escape();          // no further diskette
    Settle();
  }

  ClickLine("FILELIST", 0);
  Settle();
  EXPECT_EQ(Text("DIRTEXT"), " \\");
  EXPECT_EQ(Text("DATETIME"), "03/07/1991 @ 14:22:06");
  Key(term::key::kInsert);
  Type("mine");
  Enter();
  Settle();
  EXPECT_EQ(StoredComment(1, 0), "mine");
  std::unique_ptr<Session> fresh = Reopen();
  for (const FileRecord& record : LoadDisk(fresh->database, 2).files) {
    EXPECT_EQ(record.comment_position, 0) << record.file_name.view();
  }
}

// The file is deleted from its diskette but the database cannot grow: neither the shorter
// block nor the new catalogue is written, the old block is never written over, and the File
// List shows what the database still holds, each row leading to its own file.
TEST_F(FailedUpdateTest, AfterADeletionTheFileListShowsTheBlockTheDatabaseHolds) {
  // Slots enough that the database ends past every byte the deletion writes on the diskette
  // (its FAT and root directory), so that the limit stops only the database from growing.
  Start(testing::BuildDatabase(
      200, {FixtureDisk("GAMES", 360,
                        {FixtureDirectory{"\\", {FixtureFile("A.TXT"), FixtureFile("B.TXT")}}})}));
  DisketteInDriveA("GAMES", {"A.TXT", "B.TXT"});
  ClickLine("DISKLIST", 0);
  ClickLine("FILELIST", 0);
  Settle();
  {
    const FileSizeLimit limit(DatabaseSize());
    Key(term::key::kDelete);
    Key('Y', 0, 'y');  // delete A.TXT
    Settle();
  }
  EXPECT_EQ(ListLines("FILELIST"),
            (std::vector<std::string>{"A.TXT           ", "B.TXT           "}));
  ClickLine("FILELIST", 1);
  Settle();
  EXPECT_EQ(Text("DIRTEXT"), " \\");
  Key(term::key::kInsert);
  Type("kept");
  Enter();
  Settle();
  EXPECT_EQ(StoredComment(1, 1), "kept");
  EXPECT_EQ(StoredComment(1, 0), "");
}

}  // namespace
}  // namespace qb
