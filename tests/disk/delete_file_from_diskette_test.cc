#include "disk/delete_file_from_diskette.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "base/text.h"
#include "catalog_fixture.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "disk/update_disk.h"
#include "platform/fat/storage.h"
#include "support/diskette_images.h"
#include "support/failing_writes.h"
#include "support/run_command.h"

namespace qb {
namespace {

using testing::CatalogFixture;
using testing::FatImage;
using testing::ReadStoredDatabase;

std::string Mdir(const std::string& image) {
  return testing::RunOk({"mdir", "-/", "-a", "-i", image, "::"});
}

class DeleteFileTest : public ::testing::Test {
 protected:
  DeleteFileTest() {
    std::filesystem::create_directory(f.dir.File("box"));
    image_ = f.dir.File("box/2work1.img");
    FatImage work(image_, "WORK1");
    work.File("A.TXT", "a")
        .File("B.TXT", std::string(5000, 'b'))
        .File("C.TXT", "c")
        .File("PACK.ZIP", testing::ZipArchive({{"INNER.TXT", "i"}}))
        .Directory("SUB")
        .File("SUB/D.TXT", "d");
    FatImage(f.dir.File("box/1other.img"), "OTHER").File("B.TXT", "other b");
    f.session.settings.archive_switch = -1;
    f.MapDriveA(image_);
    Answer answer = Answer::kOk;
    UpdateDisk(f.session, f.prompter, f.window, "WORK1      ", answer);
    // Records: \ A.TXT B.TXT C.TXT PACK.ZIP INNER.TXT, \SUB\ D.TXT; every one with a comment.
    Database& db = f.session.database;
    LoadedDisk disk = LoadDisk(db, 1);
    DatabaseEdit edit(db);
    for (FileRecord& r : disk.files) {
      r.comment_position = edit.AppendComment("about " + std::string(TrimRight(r.file_name)));
    }
    edit.WriteDiskBlock(1, disk);
    edit.Commit();
    f.prompter = testing::ScriptedPrompter();
  }

  std::vector<std::string> NamesWithComments() {
    std::vector<std::string> names;
    const testing::StoredDisk disk = ReadStoredDatabase(f.DatabasePath()).disks.at(0);
    for (size_t j = 0; j < disk.block.files.size(); ++j) {
      names.push_back(
          disk.FullName(j) + " " +
          testing::StoredComment(f.DatabasePath(), disk.block.files[j].comment_position));
    }
    return names;
  }

  // Gives record `index` of the disk another name, as a damaged or hand-made file may hold.
  void Rename(size_t index, const std::string& name) {
    Database& db = f.session.database;
    LoadedDisk disk = LoadDisk(db, 1);
    disk.files.at(index).file_name = name;
    DatabaseEdit edit(db);
    edit.WriteDiskBlock(1, disk);
    edit.Commit();
  }

  CatalogFixture f;
  std::string image_;
};

TEST_F(DeleteFileTest, TheRightDisketteInTheDriveOnlyAsksForConfirmation) {
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 2);

  ASSERT_EQ(f.prompter.MessageBoxes().size(), 1u);
  const testing::Prompt box = f.prompter.MessageBoxes()[0];
  EXPECT_EQ(box.text,
            "\r\n\r\nDo you really want to delete file B.TXT from its diskette and the Quillbox "
            "data base?\r\n\r\nIf you select Yes the file B.TXT will REALLY BE DELETED from its "
            "diskette.\r\n\r\n");
  EXPECT_EQ(box.title, "Delete \\B.TXT?");
  EXPECT_EQ(box.buttons, Buttons::kYesNoFocusNo);  // Enter alone keeps the file
  EXPECT_EQ(
      f.prompter.messages(),
      (std::vector<std::string>{
          "Deleting file B.TXT from diskette WORK1.", "Updating diskette WORK1      .",
          "Updating diskette WORK1 in data base...",
          "Extracting filenames from archive file PACK.ZIP.",
          "Searching for old comments.  Please wait.", "Disk WORK1 updated in database O.K."}));
  EXPECT_FALSE(f.prompter.busy());

  EXPECT_EQ(testing::Run({"fsck.fat", "-n", image_}).status, 0);
  EXPECT_EQ(Mdir(image_).find("B        TXT"), std::string::npos);
  EXPECT_NE(Mdir(image_).find("C        TXT"), std::string::npos);
  EXPECT_EQ(NamesWithComments(),
            (std::vector<std::string>{"\\A.TXT about A.TXT", "\\C.TXT about C.TXT",
                                      "\\PACK.ZIP about PACK.ZIP", "\\INNER.TXT about INNER.TXT",
                                      "\\SUB\\D.TXT about D.TXT"}));
  // The old block, then the one-record-shorter block appended in its stead, made dead.
  const testing::StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  EXPECT_EQ(db.header.dead_file_records, 6 + 5);
  EXPECT_EQ(db.header.dead_bytes, 2 * ((4 + 1) + (4 + 5)));
}

// A database write that fails, or a kill, at any write of the deletion: the database opens
// with its disk readable, every comment of a file still on the diskette kept, and "O.K." only
// when the database lists what the diskette holds.
TEST_F(DeleteFileTest, AFailureOrAKillAtAnyDatabaseWriteLosesNoDiskAndNoComment) {
  const std::string diskette = testing::ReadFileBytes(image_);
  const std::string database = f.DatabaseBytes();
  const std::vector<std::string> kept = {"\\A.TXT about A.TXT", "\\C.TXT about C.TXT",
                                         "\\PACK.ZIP about PACK.ZIP", "\\INNER.TXT about INNER.TXT",
                                         "\\SUB\\D.TXT about D.TXT"};
  for (const auto mode : {testing::WriteFaults::Mode::kFail, testing::WriteFaults::Mode::kStop}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE((mode == testing::WriteFaults::Mode::kFail ? "fail" : "stop") +
                   std::string(" at write ") + std::to_string(n));
      testing::WriteFileBytes(image_, diskette);
      testing::WriteFileBytes(f.DatabasePath(), database);
      ASSERT_TRUE(OpenDatabase(f.session, f.prompter));
      f.MapDriveA(image_);
      f.prompter = testing::ScriptedPrompter();
      f.prompter.Answering(Answer::kYes);
      bool reached = false;
      {
        const testing::WriteFaults faults("BOX.QBW", n, mode);
        DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 2);
        reached = faults.reached();
      }
      std::vector<std::string> names = NamesWithComments();
      const bool listed = names.size() == 6;
      if (listed) names.erase(names.begin() + 1);  // B.TXT, still listed
      EXPECT_EQ(names, kept);
      if (f.prompter.Message() == "Disk WORK1 updated in database O.K.") {
        EXPECT_FALSE(listed);
      }
      if (!reached) break;
    }
  }
}

// A folder of images knows their labels: the one of the disk goes in, no prompt, no cycling.
TEST_F(DeleteFileTest, AChangerPutsInTheImageLabelledWithTheDisksName) {
  f.MapDriveA(f.dir.File("box"));  // a changer, empty until a diskette is placed
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 6);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  const auto boxes = f.prompter.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Delete \\SUB\\D.TXT?");
  EXPECT_EQ(f.session.drives.LoadedImage('A'), image_);
  EXPECT_EQ(Mdir(image_).find("D        TXT"), std::string::npos);
  EXPECT_NE(Mdir(f.dir.File("box/1other.img")).find("B        TXT"), std::string::npos);
  EXPECT_EQ(testing::Run({"fsck.fat", "-n", image_}).status, 0);
  EXPECT_EQ(NamesWithComments().size(), 5u);
}

// A drive that is no changer, or a changer without an image of that label: the prompt comes
// again after each OK while the label read is another, and each OK moves a changer on.
TEST_F(DeleteFileTest, AWrongDisketteIsAskedForUntilTheRightOneIsIn) {
  const std::string other = f.dir.File("box/1other.img");
  for (const std::string& drive : {other, f.dir.File("box")}) {
    if (drive != other) std::filesystem::rename(image_, f.dir.File("work1.img"));
    f.MapDriveA(drive);
    f.prompter = testing::ScriptedPrompter();
    f.prompter.Answering(Answer::kYes)
        .Answering(Answer::kOk)
        .Answering(Answer::kOk)
        .Answering(Answer::kCancel);
    DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 6);
    EXPECT_TRUE(f.prompter.AllAnswersUsed()) << drive;
    // A changer says it has no image of the disk; another drive holds what the user put in.
    EXPECT_EQ(f.prompter.Message(),
              drive == other ? "" : "No image of the folder of drive A: is labelled WORK1.");
    const auto boxes = f.prompter.MessageBoxes();
    ASSERT_EQ(boxes.size(), 4u) << drive;
    for (int i : {1, 2, 3}) {
      EXPECT_EQ(boxes[i].text,
                "Please put diskette WORK1 into drive A: and select OK when ready.\r\n\r\n(Or "
                "select Cancel to abort this operation.)");
      EXPECT_EQ(boxes[i].title, "Prepare to Delete File D.TXT");
      EXPECT_EQ(boxes[i].buttons, Buttons::kOkCancel);
    }
  }
  // The changer went round: empty, 1other.img, empty.
  EXPECT_EQ(f.session.drives.LoadedImage('A'), "");
  EXPECT_NE(Mdir(f.dir.File("work1.img")).find("D        TXT"), std::string::npos);
  EXPECT_EQ(NamesWithComments().size(), 6u);
}

// A disk whose name is blank (a diskette whose label entry holds only blanks): a diskette whose
// label cannot be read at all is not taken for it, or a file of the same path would be deleted
// from whatever unlabelled diskette is in the drive.
TEST_F(DeleteFileTest, ADisketteWithoutALabelIsNotTheDiskOfABlankName) {
  Database& db = f.session.database;
  {
    DatabaseEdit edit(db);
    DiskRecord blank = db.disk(1);
    blank.disk_name = std::string(11, ' ');
    edit.WriteSlot(1, blank);
    edit.Commit();
  }
  FatImage stranger(f.dir.File("stranger.img"), "");
  stranger.File("A.TXT", "not the catalogued one");
  const std::string diskette = testing::ReadFileBytes(stranger.path());
  f.MapDriveA(stranger.path());
  f.prompter.Answering(Answer::kYes).Answering(Answer::kCancel);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 1);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  ASSERT_EQ(f.prompter.MessageBoxes().size(), 2u);
  EXPECT_EQ(f.prompter.MessageBoxes()[1].title, "Prepare to Delete File A.TXT");
  EXPECT_EQ(testing::ReadFileBytes(stranger.path()), diskette);
}

TEST_F(DeleteFileTest, DecliningChangesNothing) {
  const std::string database = f.DatabaseBytes();
  const std::string diskette = testing::ReadFileBytes(image_);
  f.MapDriveA(f.dir.File("box/1other.img"));
  f.prompter.Answering(Answer::kNo);  // confirmation
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 1);
  f.prompter.Answering(Answer::kYes).Answering(Answer::kCancel);  // wrong diskette
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 1);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 0);  // no row
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
  EXPECT_EQ(f.DatabaseBytes(), database);
  EXPECT_EQ(testing::ReadFileBytes(image_), diskette);
}

TEST_F(DeleteFileTest, AFileThatCannotBeDeletedLeavesDisketteAndDatabase) {
  struct Case {
    const char* what;
    int record;
    std::string path;
  };
  // A member of an archive has no file of its own; a record whose name is not a plain name
  // must not reach another file (A.TXT here).
  Rename(2, PadRight("..\\A.TXT", 12));
  const Case cases[] = {{"member", 5, "\\INNER.TXT"}, {"not plain", 3, "\\..\\A.TXT"}};
  const std::string diskette = testing::ReadFileBytes(image_);
  const std::string database = f.DatabaseBytes();
  for (const Case& c : cases) {
    f.prompter.Answering(Answer::kYes);
    DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, c.record);
    EXPECT_EQ(f.prompter.Message(),
              "File " + c.path + " not deleted.  Check for Write Protected diskette.")
        << c.what;
  }
  EXPECT_EQ(testing::ReadFileBytes(image_), diskette);
  ASSERT_EQ(chmod(image_.c_str(), 0444), 0);
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 1);
  EXPECT_EQ(f.prompter.Message(), "File \\A.TXT not deleted.  Check for Write Protected diskette.");
  EXPECT_EQ(f.prompter.bells(), 3);
  EXPECT_EQ(testing::ReadFileBytes(image_), diskette);
  EXPECT_EQ(f.DatabaseBytes(), database);
}

// The diskette's writes failing from the first (the entry), or from the second (the FAT): a
// failure before the entry changes nothing anywhere; one after it leaves the file gone from the
// diskette, which the window says and the catalogue follows.
TEST_F(DeleteFileTest, AFailedDisketteWriteIsReportedAsWhatHappened) {
  const std::string diskette = testing::ReadFileBytes(image_);
  const std::string database = f.DatabaseBytes();
  fat::FailWritesFromForTesting(1);
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 2);
  fat::FailWritesFromForTesting(0);
  EXPECT_EQ(f.prompter.Message(), "File \\B.TXT not deleted.  Check for Write Protected diskette.");
  EXPECT_TRUE(testing::ReadFileBytes(image_) == diskette);
  EXPECT_TRUE(f.DatabaseBytes() == database);

  fat::FailWritesFromForTesting(2);
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 2);
  fat::FailWritesFromForTesting(0);
  EXPECT_EQ(f.prompter.Message(),
            "File \\B.TXT deleted, but writing diskette WORK1 failed: its space may not be "
            "free.  Check the diskette.");
  EXPECT_EQ(f.prompter.bells(), 2);
  EXPECT_FALSE(f.prompter.busy());
  EXPECT_EQ(Mdir(image_).find("B        TXT"), std::string::npos);
  const testing::CommandResult fsck = testing::Run({"fsck.fat", "-n", image_});
  EXPECT_NE(fsck.output.find("Reclaimed 10 unused clusters"), std::string::npos) << fsck.output;
  EXPECT_EQ(NamesWithComments(),
            (std::vector<std::string>{"\\A.TXT about A.TXT", "\\C.TXT about C.TXT",
                                      "\\PACK.ZIP about PACK.ZIP", "\\INNER.TXT about INNER.TXT",
                                      "\\SUB\\D.TXT about D.TXT"}));
}

TEST_F(DeleteFileTest, AnArchiveMemberIsNeverTakenForTheFileOfItsNameBesideTheArchive) {
  // As if PACK.ZIP held a C.TXT of its own: its member record must not delete the real one.
  Rename(4, PadRight("C.TXT", 12));
  const std::string diskette = testing::ReadFileBytes(image_);
  const std::string database = f.DatabaseBytes();
  f.prompter.Answering(Answer::kYes);
  DeleteFileFromDiskette(f.session, f.prompter, f.window, 1, 5);
  EXPECT_EQ(f.prompter.Message(), "File \\C.TXT not deleted.  Check for Write Protected diskette.");
  EXPECT_TRUE(testing::ReadFileBytes(image_) == diskette);
  EXPECT_TRUE(f.DatabaseBytes() == database);
}

}  // namespace
}  // namespace qb
