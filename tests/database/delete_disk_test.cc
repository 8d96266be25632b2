#include "database/delete_disk.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

std::vector<FixtureFile> ManyFiles(int n, const std::string& comment_a = "",
                                   const std::string& comment_b = "") {
  std::vector<FixtureFile> files;
  for (int i = 0; i < n; ++i) {
    files.emplace_back("F" + std::to_string(i), 0, 0,
                       i == 0 ? comment_a : (i == 1 ? comment_b : ""));
  }
  return files;
}

class DeleteDiskTest : public ::testing::Test {
 protected:
  void Open(const std::vector<FixtureDisk>& disks, int64_t dead_records = 5,
            int64_t dead_bytes = 7) {
    path_ = dir_.File("D.QBW");
    testing::WriteFileBytes(path_, testing::BuildDatabase(4, disks, dead_records, dead_bytes));
    session_.database_path = path_;
    session_.database_name = "D.QBW";
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
  }
  // Damages the open file as `patch` says, then opens it again and deletes disk 1.
  void DamageAndDeleteTheFirstDisk(const std::function<void(testing::Bytes&)>& patch) {
    testing::Bytes bytes;
    bytes.Raw(testing::ReadFileBytes(path_));
    patch(bytes);
    ClearDatabase(session_.database);
    testing::WriteFileBytes(path_, bytes.str());
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
    prompter_.Answering(Answer::kYes);
    ASSERT_TRUE(DeleteDisk(session_, prompter_, 1));
    EXPECT_EQ(session_.database.disk(1).disk_name, "nullnullnul");
  }
  testing::TempDir dir_;
  std::string path_;
  DatabaseSession session_;
  testing::ScriptedPrompter prompter_;
};

TEST_F(DeleteDiskTest, RaisesTheCountersByWhatTheDiskLeaves) {
  // 42 records in \, \A\ and \A\B\ with comments of 10 and 7 bytes: 42 records, 38 bytes.
  Open({FixtureDisk("KEEP", 1),
        FixtureDisk("GONE", 2,
                    {FixtureDirectory{"\\", ManyFiles(20, "0123456789", "seven!!")},
                     FixtureDirectory{"\\A\\", ManyFiles(12)},
                     FixtureDirectory{"\\A\\B\\", ManyFiles(10)}})});
  prompter_.Answering(Answer::kYes);
  ASSERT_TRUE(DeleteDisk(session_, prompter_, 2));
  const auto boxes = prompter_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Do you really want to delete disk GONE from the data base?");
  EXPECT_EQ(boxes[0].title, "Delete GONE?");
  EXPECT_EQ(boxes[0].buttons, Buttons::kYesNoFocusNo);  // Enter alone keeps the disk

  const Database& db = session_.database;  // reopened
  EXPECT_EQ(db.dead_file_records, 5 + 42);
  EXPECT_EQ(db.dead_bytes, 7 + 38);
  EXPECT_EQ(db.disks_in_use_count, 1);
  EXPECT_EQ(db.disk(2).disk_name, "nullnullnul");
  EXPECT_EQ(db.disk(2).data_position, -1);
  EXPECT_EQ(db.disk(2).file_record_count, 0);
}

TEST_F(DeleteDiskTest, NoChangesNothingAndAnEmptyDiskAddsNothing) {
  Open({FixtureDisk("EMPTY", 0)});
  const std::string before = testing::ReadFileBytes(path_);
  prompter_.Answering(Answer::kNo);
  EXPECT_FALSE(DeleteDisk(session_, prompter_, 1));
  EXPECT_EQ(testing::ReadFileBytes(path_), before);

  prompter_.Answering(Answer::kYes);
  ASSERT_TRUE(DeleteDisk(session_, prompter_, 1));
  EXPECT_EQ(session_.database.dead_file_records, 5);
  EXPECT_EQ(session_.database.dead_bytes, 7);
  EXPECT_EQ(session_.database.disks_in_use_count, 0);
}

// A comment that cannot be read adds nothing (its length is unknown); the disk is still
// deleted, so a damaged disk can be got rid of.
TEST_F(DeleteDiskTest, AnUnreadableCommentDoesNotKeepTheDisk) {
  Open({FixtureDisk("GONE", 2, {FixtureDirectory{"\\", ManyFiles(2, "0123456789", "seven!!")}})});
  DamageAndDeleteTheFirstDisk([](testing::Bytes& bytes) {
    bytes.PatchI32(142 + 4 + 1 + 16, 100000);  // the first file's comment: past the end
  });
  EXPECT_EQ(session_.database.dead_file_records, 5 + 2);
  EXPECT_EQ(session_.database.dead_bytes, 7 + 4 + 1 + 7);
}

// Counters near the top of their range (a damaged or hostile header) wrap, as the other
// writers of the counters do; they never overflow.
TEST_F(DeleteDiskTest, CountersAtTheirLimitWrap) {
  Open({FixtureDisk("GONE", 2, {FixtureDirectory{"\\", ManyFiles(3, "0123456789")}})}, INT32_MAX,
       INT32_MAX);
  prompter_.Answering(Answer::kYes);
  ASSERT_TRUE(DeleteDisk(session_, prompter_, 1));
  EXPECT_EQ(session_.database.dead_file_records, INT32_MIN + 2);        // + 3 records
  EXPECT_EQ(session_.database.dead_bytes, INT32_MIN + 4 + 1 + 10 - 1);  // + 15 bytes
}

// Names of disks in use should be unique, but a damaged or converted file may repeat one:
// the disk the user chose is the one freed, not another of the same name.
TEST_F(DeleteDiskTest, FreesTheChosenSlotWhenANameRepeats) {
  Open({FixtureDisk("TWIN", 1, {FixtureDirectory{"\\", ManyFiles(2)}}),
        FixtureDisk("TWIN", 2, {FixtureDirectory{"\\", ManyFiles(5)}})});
  prompter_.Answering(Answer::kYes);
  ASSERT_TRUE(DeleteDisk(session_, prompter_, 2));
  const Database& db = session_.database;
  EXPECT_EQ(db.disk(1).disk_name, "TWIN       ");
  EXPECT_EQ(db.disk(1).file_record_count, 2);
  EXPECT_EQ(db.disk(2).disk_name, "nullnullnul");
  EXPECT_EQ(db.dead_file_records, 5 + 5);
}

// A disk whose block cannot be read can still be deleted: its records are counted, its
// headers and comments cannot be.
TEST_F(DeleteDiskTest, AnUnreadableBlockDoesNotKeepTheDisk) {
  Open({FixtureDisk("GONE", 2, {FixtureDirectory{"\\", ManyFiles(3, "0123456789")}})});
  DamageAndDeleteTheFirstDisk([](testing::Bytes& bytes) {
    bytes.PatchI16(142, 9);  // the header's entry count: more records than the disk has
  });
  EXPECT_EQ(session_.database.dead_file_records, 5 + 3);
  EXPECT_EQ(session_.database.dead_bytes, 7);
}

// The counters are written first and the slot last; a failure at either leaves the file as it
// was, the disk in place, and the reason in MESSAGE.
TEST_F(DeleteDiskTest, AFailedWriteKeepsTheDisk) {
  for (const bool slot_fails : {false, true}) {
    SCOPED_TRACE(slot_fails ? "slot refused" : "counters refused");
    Open({FixtureDisk("KEEP", 1), FixtureDisk("GONE", 2, {FixtureDirectory{"\\", ManyFiles(2)}})});
    const std::string before = testing::ReadFileBytes(path_);
    prompter_.Answering(Answer::kYes);
    {
      // Counters end at byte 10; slot 2 begins at byte 43.
      std::optional<testing::FileSizeLimit> limit;
      std::optional<testing::WritesRefused> refused;
      if (slot_fails) {
        limit.emplace(10);
      } else {
        refused.emplace(path_);
      }
      EXPECT_FALSE(DeleteDisk(session_, prompter_, 2));
    }
    EXPECT_EQ(testing::ReadFileBytes(path_), before);
    EXPECT_EQ(prompter_.Message(), "Unable to write to database " + path_ + ".");
    EXPECT_FALSE(prompter_.busy());
    const Database& db = session_.database;
    EXPECT_EQ(db.disk(2).disk_name, "GONE       ");
    EXPECT_EQ(db.dead_file_records, 5);
    EXPECT_EQ(db.dead_bytes, 7);
  }
}

}  // namespace
}  // namespace qb
