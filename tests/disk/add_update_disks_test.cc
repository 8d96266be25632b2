/*
 * Runs the Add/Update Disks command against a folder of FAT images that plays the part of drive
 * A:, each OK to the load prompt bringing up the next image. A test queues button answers and
 * typed labels before the call, because the command asks for them while it runs. Afterwards it
 * checks the prompts that were shown, the database read back from its file and, in one test, the
 * labels on the images.
 */
#include "disk/add_update_disks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "catalog_fixture.h"
#include "support/diskette_images.h"
#include "support/run_command.h"

namespace qb {
namespace {

using testing::CatalogFixture;
using testing::FatImage;
using testing::ReadStoredDatabase;

constexpr char kPlace[] =
    "Place a disk in Drive A:.\r\n\r\nSelect the OK button when ready or the Cancel button to "
    "quit.";
constexpr char kUnreadable[] =
    "Quillbox is unable to read a volume label from the diskette in drive A:.\r\n\r\nSelect OK "
    "to enter a new volume label or Cancel to skip this disk.";

std::vector<std::string> Titles(const testing::ScriptedPrompter& prompter) {
  std::vector<std::string> titles;
  for (const testing::Prompt& p : prompter.prompts()) {
    titles.push_back(p.kind == testing::Prompt::kBell ? "(bell)" : p.title);
  }
  return titles;
}

// Reads the label with mtools rather than the project's own code, so a label written wrongly
// cannot be hidden by reading it the same way.
std::string LabelOf(const std::string& image) {
  return testing::RunOk({"mlabel", "-s", "-i", image, "::"});
}

class AddUpdateDisksTest : public ::testing::Test {
 protected:
  // The fixture member is already constructed when this body runs, so its temporary directory
  // exists for the folder to go into.
  AddUpdateDisksTest() { std::filesystem::create_directory(box()); }
  std::string box() const { return f.dir.File("box"); }
  std::string Image(const std::string& name) const { return box() + "/" + name; }

  CatalogFixture f;
};

TEST_F(AddUpdateDisksTest, WithoutADatabaseNothingHappens) {
  f.session.database_name.clear();
  f.prompter.Answering(Answer::kOk);
  EXPECT_EQ(AddUpdateDisks(f.session, f.prompter, f.window), CommandEnd::kStay);
  ASSERT_EQ(f.prompter.prompts().size(), 1u);
  EXPECT_EQ(f.prompter.prompts()[0].text,
            "You must have an open database before adding disks.\r\n\r\nPlease use the File -- "
            "Open a Database function to proceed.");
  EXPECT_EQ(f.prompter.prompts()[0].title, "No Open Database");
}

// Seven button answers meet eight prompts, since the label prompt takes the typed text instead.
// Cancel means something different at each question: for an unreadable label it skips one diskette
// and the load prompt returns, but at the update question it ends the command, so no further load
// prompt follows.
TEST_F(AddUpdateDisksTest, ABoxOfDiskettesOneAfterTheOther) {
  FatImage(Image("1.img"), "DISK1").File("A.TXT", "a");
  FatImage(Image("2.img"), "").File("B.TXT", "b");  // no label
  FatImage(Image("3.img"), "").File("C.TXT", "c");  // no label, skipped
  FatImage(Image("4.img"), "DISK1").File("D.TXT", "d");
  f.MapDriveA(box());
  f.prompter
      .Answering(Answer::kOk)       // 1.img
      .Answering(Answer::kOk)       // 2.img
      .Answering(Answer::kOk)       //   enter a label
      .Answering(Answer::kOk)       // 3.img
      .Answering(Answer::kCancel)   //   skip it
      .Answering(Answer::kOk)       // 4.img
      .Answering(Answer::kCancel);  //   its name is in use: stop
  // Typed in lower case, yet expected below as NEW1 padded to eleven characters.
  f.prompter.Typing("new1");

  EXPECT_EQ(AddUpdateDisks(f.session, f.prompter, f.window), CommandEnd::kFocusDiskList);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  EXPECT_EQ(Titles(f.prompter),
            (std::vector<std::string>{"Load Diskette for Update", "Load Diskette for Update",
                                      "Unable to Read Volume Label", "Enter Diskette Volume Label",
                                      "Load Diskette for Update", "Unable to Read Volume Label",
                                      "Load Diskette for Update", "Update Existing Diskette?"}));
  EXPECT_EQ(f.prompter.prompts()[0].text, kPlace);
  EXPECT_EQ(f.prompter.prompts()[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(f.prompter.prompts()[2].text, kUnreadable);
  EXPECT_EQ(f.prompter.prompts()[3].text, kUnreadable);  // the label prompt repeats it

  const testing::StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  ASSERT_EQ(db.disks.size(), 2u);
  EXPECT_EQ(db.disks[0].record.disk_name, "DISK1      ");
  EXPECT_EQ(db.disks[0].FullName(0), "\\A.TXT");  // not replaced by 4.img
  EXPECT_EQ(db.disks[1].record.disk_name, "NEW1       ");
  EXPECT_EQ(db.disks[1].FullName(0), "\\B.TXT");
  // The new label must reach the diskette as well as the database, while the skipped image stays
  // unlabelled.
  EXPECT_NE(LabelOf(Image("2.img")).find("NEW1"), std::string::npos);
  EXPECT_NE(LabelOf(Image("3.img")).find("has no label"), std::string::npos);
}

// One pass over a single image shows the changer's cycle: the image, then an empty drive, then the
// same image again. No at the update question leaves the stored disk alone and goes on to the next
// load prompt, unlike Cancel there.
TEST_F(AddUpdateDisksTest, AfterTheLastImageTheDriveIsEmptyAndCancelEndsTheCommand) {
  FatImage(Image("1.img"), "DISK1").File("A.TXT", "a");
  f.MapDriveA(box());
  f.prompter
      .Answering(Answer::kOk)       // 1.img
      .Answering(Answer::kOk)       // no diskette: no label can be read
      .Answering(Answer::kCancel)   //   skip
      .Answering(Answer::kOk)       // 1.img again
      .Answering(Answer::kNo)       //   do not update it
      .Answering(Answer::kCancel);  // done
  // Text set beforehand proves that the command clears the message line, not merely that it never
  // wrote one.
  f.prompter.SetMessage("something before");
  EXPECT_EQ(AddUpdateDisks(f.session, f.prompter, f.window), CommandEnd::kFocusDiskList);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  EXPECT_EQ(f.prompter.Message(), "");
  EXPECT_EQ(ReadStoredDatabase(f.DatabasePath()).disks.size(), 1u);
}

TEST_F(AddUpdateDisksTest, ALabelThatCannotBeWrittenSkipsTheDiskette) {
  FatImage(Image("1.img"), "").File("A.TXT", "a");
  // A file without write permission plays the write-protected diskette: its missing label can be
  // read as missing, but a new one cannot be stored.
  ASSERT_EQ(chmod(Image("1.img").c_str(), 0444), 0);
  f.MapDriveA(box());
  f.prompter
      .Answering(Answer::kOk)  // 1.img
      .Answering(Answer::kOk)  //   enter a label
      .Answering(Answer::kOk)  //   EnterDiskLabel: it could not be written
      .Answering(Answer::kOk)  //   and so the diskette is skipped
      .Answering(Answer::kCancel);
  f.prompter.Typing("work1");
  AddUpdateDisks(f.session, f.prompter, f.window);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  const auto boxes = f.prompter.MessageBoxes();
  // The label prompt is not a message box, so the five boxes match the five answers. Index 3 is
  // the second box after the failed write, the command's own, and index 4 is the load prompt that
  // gets Cancel.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[3].text,
            "Unable to write new volume label on disk.  Please check for Write Protect.");
  EXPECT_EQ(boxes[3].title, "Unable to Write Disk Label");
  EXPECT_TRUE(ReadStoredDatabase(f.DatabasePath()).disks.empty());
}

// A label that reads as a free-slot marker would be stored as a free slot: the disk would be
// lost while reported as added. Such a diskette is treated as one without a label.
TEST_F(AddUpdateDisksTest, ALabelThatReadsAsAFreeSlotIsAskedForAgain) {
  FatImage(Image("1.img"), "").File("A.TXT", "a");
  // The text fills all eleven characters of a label, so no padding sets it apart from the marker.
  testing::RunOk({"fatlabel", Image("1.img"), "nullnullnul"});
  f.MapDriveA(box());
  f.prompter
      .Answering(Answer::kOk)  // 1.img
      .Answering(Answer::kOk)  //   enter a label
      .Answering(Answer::kCancel);
  f.prompter.Typing("real1");
  EXPECT_EQ(AddUpdateDisks(f.session, f.prompter, f.window), CommandEnd::kFocusDiskList);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  // Index 1 comes straight after the load prompt: the label is turned down before anything is
  // stored under it.
  EXPECT_EQ(f.prompter.prompts().at(1).text, kUnreadable);
  const testing::StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  ASSERT_EQ(db.disks.size(), 1u);
  EXPECT_EQ(db.disks[0].record.disk_name, "REAL1      ");
  EXPECT_EQ(db.disks[0].FullName(0), "\\A.TXT");
}

}  // namespace
}  // namespace qb
