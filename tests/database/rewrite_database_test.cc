#include "database/rewrite_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "base/text.h"
#include "database/comment_saving.h"
#include "database/database_session.h"
#include "database/delete_disk.h"
#include "database/disk_block.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "platform/host/io_error.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

// Three disks in slots 1, 2 and 4 (slot 3 never used): comments on some records, a disk
// without files, and two directories on the last.
std::vector<FixtureDisk> Catalogue() {
  return {
      FixtureDisk(
          "WORK", 360,
          {FixtureDirectory{"\\",
                            {FixtureFile("A.TXT", 0x1667, 0x7000, "first note"),
                             FixtureFile("B.TXT", 0x1668, 0x7001),
                             FixtureFile("C.ZIP", 0x1669, 0x7002, "zip"), FixtureFile("M.TXT")}}}),
      FixtureDisk("EMPTY", 1440), FixtureDisk(testing::kNeverUsed),
      FixtureDisk(
          "GAMES", 12,
          {FixtureDirectory{"\\", {FixtureFile("README", 1, 2, "read me")}},
           FixtureDirectory{"\\GAMES\\SAVE\\",
                            {FixtureFile("S1.DAT", 3, 4), FixtureFile("S2.DAT", 5, 6, "saved")}}})};
}

// What one disk holds, read through the database's own reading.
struct DiskContents {
  DiskRecord record;
  LoadedDisk block;
  std::vector<std::string> comments;  // one per file record, "" for none
};

DiskContents Contents(const Database& db, int slot) {
  DiskContents c{db.disk(slot), LoadDisk(db, slot), {}};
  for (const FileRecord& f : c.block.files)
    c.comments.push_back(ReadComment(db, f.comment_position));
  return c;
}

// Slot by slot: the same disks with the same records and comments; the data positions and
// comment positions may differ, and nothing else.
void ExpectSameCatalogue(const Database& before, const Database& after) {
  ASSERT_GE(after.slot_count, before.slot_count);
  for (int slot = 1; slot <= before.slot_count; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const DiskRecord& a = before.disk(slot);
    const DiskRecord& b = after.disk(slot);
    EXPECT_EQ(a.disk_name, b.disk_name);
    EXPECT_EQ(a.reserved, b.reserved);
    EXPECT_EQ(a.free_space, b.free_space);
    EXPECT_EQ(a.file_record_count, b.file_record_count);
    EXPECT_EQ(a.directory_count, b.directory_count);
    if (a.IsFree()) {
      EXPECT_EQ(a.data_position, b.data_position);
      continue;
    }
    const DiskContents ca = Contents(before, slot);
    const DiskContents cb = Contents(after, slot);
    ASSERT_EQ(ca.block.directories.size(), cb.block.directories.size());
    for (size_t d = 0; d < ca.block.directories.size(); ++d) {
      EXPECT_EQ(ca.block.directories[d].entry_count, cb.block.directories[d].entry_count);
      EXPECT_EQ(ca.block.directories[d].Path(), cb.block.directories[d].Path());
    }
    ASSERT_EQ(ca.block.files.size(), cb.block.files.size());
    for (size_t i = 0; i < ca.block.files.size(); ++i) {
      EXPECT_EQ(ca.block.files[i].file_name, cb.block.files[i].file_name);
      EXPECT_EQ(ca.block.files[i].file_date, cb.block.files[i].file_date);
      EXPECT_EQ(ca.block.files[i].file_time, cb.block.files[i].file_time);
      EXPECT_EQ(ca.comments[i], cb.comments[i]) << "record " << i + 1;
    }
  }
}

// The layout a rewrite leaves: the data area is, in slot order, each block followed by the
// comments of its records in record order, and nothing else.
void ExpectRewrittenLayout(const Database& db) {
  EXPECT_EQ(db.dead_file_records, 0);
  EXPECT_EQ(db.dead_bytes, 0);
  EXPECT_EQ(db.wasted_space_percentage, 0);
  int64_t next = DataAreaPosition(db.slot_count);
  for (int slot : db.in_use_order) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const DiskRecord& disk = db.disk(slot);
    EXPECT_EQ(disk.data_position, next);
    const LoadedDisk block = LoadDisk(db, slot);
    next += block.BlockSize();
    for (const FileRecord& f : block.files) {
      if (f.comment_position == 0) continue;
      EXPECT_EQ(f.comment_position, next);
      next += kCommentLengthSize + static_cast<int64_t>(ReadComment(db, f.comment_position).size());
    }
  }
  EXPECT_EQ(next - 1, db.file().Length());
}

class RewriteDatabaseTest : public ::testing::Test {
 protected:
  void Open(const std::string& bytes) {
    ClearDatabase(session_.database);
    testing::WriteFileBytes(path_, bytes);
    session_.database_path = path_;
    session_.database_name = "R.QBW";
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
  }
  // A second, untouched open of the file as it is now.
  Database Snapshot() {
    Database db;
    EXPECT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened);
    return db;
  }
  // Rewrites with `slots`, reopens, and checks the result against `before`.
  void RewriteAndCheck(const Database& before, int16_t slots) {
    RewriteDatabase(session_.database, slots);
    EXPECT_FALSE(session_.database.file().is_open());
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
    EXPECT_EQ(session_.database.slot_count, slots);
    ExpectSameCatalogue(before, session_.database);
    ExpectRewrittenLayout(session_.database);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"R.QBW"});
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("R.QBW");
  DatabaseSession session_;
  testing::ScriptedPrompter prompter_;
};

TEST_F(RewriteDatabaseTest, NoDeadSpaceGivesTheSameCatalogueInTheNewLayout) {
  // The fixture puts every comment after all blocks; the rewrite puts each behind its block.
  const std::string bytes = testing::BuildDatabase(4, Catalogue());
  Open(bytes);
  const Database before = Snapshot();
  RewriteAndCheck(before, 4);
  EXPECT_EQ(testing::ReadFileBytes(path_).size(), bytes.size());
  EXPECT_NE(testing::ReadFileBytes(path_), bytes);
  // The disk without files takes the position its successor's block starts at.
  EXPECT_EQ(session_.database.disk(2).data_position, session_.database.disk(4).data_position);
}

TEST_F(RewriteDatabaseTest, DeadSpaceIsDroppedAndADeletedSlotKept) {
  Open(testing::BuildDatabase(4, Catalogue(), 9, 99));
  LoadedDisk work = LoadDisk(session_.database, 1);
  SaveCommentToDatabase(session_.database, 1, work, 0, "a much longer note than before");
  prompter_.Answering(Answer::kYes);
  ASSERT_TRUE(DeleteDisk(session_, prompter_, 4));
  const Database before = Snapshot();
  const int64_t length_before = before.file().Length();
  RewriteAndCheck(before, 4);
  EXPECT_EQ(session_.database.disk(4).disk_name, kDeletedMarker);
  // Only the live data is left: blocks of WORK (4 records, "\") and the two comments.
  EXPECT_EQ(session_.database.file().Length(),
            DataAreaPosition(4) - 1 + (4 + 1 + 4 * 20) + (2 + 30) + (2 + 3));
  EXPECT_LT(session_.database.file().Length(), length_before);

  // A sort afterwards turns the deleted slot into a never-used one after the disks in use.
  ASSERT_TRUE(SortDisks(session_, prompter_, SortKey::kName));
  const Database& db = session_.database;
  EXPECT_EQ(db.disk(1).disk_name, PadRight("EMPTY", 11));
  EXPECT_EQ(db.disk(2).disk_name, PadRight("WORK", 11));
  EXPECT_EQ(db.disk(3).disk_name, kNeverUsedMarker);
  EXPECT_EQ(db.disk(4).disk_name, kNeverUsedMarker);
  EXPECT_EQ(db.disk(4).data_position, -1);
}

TEST_F(RewriteDatabaseTest, ExpandKeepsTheSlotsAndAddsNeverUsedOnes) {
  std::vector<FixtureDisk> disks(50);
  disks[0] = Catalogue()[0];
  disks[49] = Catalogue()[3];
  disks[20] = FixtureDisk(testing::kDeleted);
  Open(testing::BuildDatabase(50, disks));
  const Database before = Snapshot();
  RewriteAndCheck(before, 60);
  for (int slot = 51; slot <= 60; ++slot) {
    const DiskRecord& d = session_.database.disk(slot);
    EXPECT_EQ(d.disk_name, kNeverUsedMarker);
    EXPECT_EQ(d.reserved, PadRight("", 10));
    EXPECT_EQ(d.free_space, 0);
    EXPECT_EQ(d.file_record_count, 0);
    EXPECT_EQ(d.directory_count, 0);
    EXPECT_EQ(d.data_position, -1);
  }
}

// Offset (0-based) of the comment position of record `index` of the first block of a fixture
// whose first directory is "\".
size_t CommentField(int slots, int index) {
  return DataAreaPosition(slots) - 1 + 4 + 1 + 20 * index + 16;
}

TEST_F(RewriteDatabaseTest, ACommentTwoRecordsReachIsWrittenTwice) {
  testing::Bytes bytes;
  bytes.Raw(testing::BuildDatabase(4, Catalogue()));
  // B.TXT points at A.TXT's comment.
  const int32_t shared =
      GetInt32(reinterpret_cast<const uint8_t*>(bytes.str().data()) + CommentField(4, 0));
  bytes.PatchI32(CommentField(4, 1), shared);
  Open(bytes.str());
  const Database before = Snapshot();
  RewriteAndCheck(before, 4);
  const LoadedDisk work = LoadDisk(session_.database, 1);
  EXPECT_NE(work.files[0].comment_position, work.files[1].comment_position);
  EXPECT_EQ(ReadComment(session_.database, work.files[1].comment_position), "first note");
}

TEST_F(RewriteDatabaseTest, ACommentOfNoTextBecomesNoComment) {
  testing::Bytes bytes;
  bytes.Raw(testing::BuildDatabase(4, Catalogue()));
  // M.TXT points at a record of length 0 appended at the end.
  bytes.PatchI32(CommentField(4, 3), bytes.NextPosition());
  bytes.I16(0);
  Open(bytes.str());
  const Database before = Snapshot();
  RewriteAndCheck(before, 4);
  EXPECT_EQ(LoadDisk(session_.database, 1).files[3].comment_position, 0);
}

TEST_F(RewriteDatabaseTest, ADamagedDatabaseIsLeftAsItWasAndOpen) {
  const struct {
    const char* what;
    size_t offset;
    int value;
    bool wide;
  } cases[] = {
      {"comment past the end", CommentField(4, 0), 1 << 30, true},
      {"negative comment length", 0, -5, false},
      {"entry count too large", DataAreaPosition(4) - 1, 9, false},
      {"path too long", DataAreaPosition(4) - 1 + 2, 145, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::Bytes bytes;
    bytes.Raw(testing::BuildDatabase(4, Catalogue()));
    size_t offset = c.offset;
    if (offset == 0) {
      // The length field of A.TXT's comment.
      offset =
          GetInt32(reinterpret_cast<const uint8_t*>(bytes.str().data()) + CommentField(4, 0)) - 1;
    }
    if (c.wide) {
      bytes.PatchI32(offset, c.value);
    } else {
      bytes.PatchI16(offset, c.value);
    }
    Open(bytes.str());
    EXPECT_THROW(RewriteDatabase(session_.database, 4), IoError);
    EXPECT_EQ(testing::ReadFileBytes(path_), bytes.str());
    EXPECT_TRUE(session_.database.file().is_open());
    EXPECT_EQ(session_.database.slot_count, 4);
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"R.QBW"});
  }
}

// Where a file system has no unnamed files the new file has a hidden name until it is
// complete: gone after a failure and after the rename alike.
TEST_F(RewriteDatabaseTest, AHiddenTemporaryNameIsNeverLeftBehind) {
  const std::string bytes = testing::BuildDatabase(4, Catalogue());
  Open(bytes);
  {
    const testing::FileSizeLimit full(bytes.size() / 2);
    EXPECT_THROW(RewriteDatabase(session_.database, 4, NewFile::Naming::kHiddenName), IoError);
  }
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"R.QBW"});
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes);
  const Database before = Snapshot();
  RewriteDatabase(session_.database, 4, NewFile::Naming::kHiddenName);
  ASSERT_TRUE(OpenDatabase(session_, prompter_));
  ExpectSameCatalogue(before, session_.database);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"R.QBW"});
}

// The user's file keeps who may read it, and a link to it stays a link to the new one.
TEST_F(RewriteDatabaseTest, KeepsThePermissionsAndALinkToTheDatabase) {
  namespace fs = std::filesystem;
  Open(testing::BuildDatabase(4, Catalogue()));
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = dir_.File("LINK.QBW");
  fs::create_symlink(path_, link);
  ClearDatabase(session_.database);
  session_.database_path = link;
  ASSERT_TRUE(OpenDatabase(session_, prompter_));
  const Database before = Snapshot();
  RewriteDatabase(session_.database, 4);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(OpenDatabase(session_, prompter_));
  ExpectSameCatalogue(before, session_.database);
  ExpectRewrittenLayout(session_.database);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"LINK.QBW", "R.QBW"}));
}

TEST_F(RewriteDatabaseTest, RefusesFewerSlots) {
  Open(testing::BuildDatabase(4, Catalogue()));
  EXPECT_THROW(RewriteDatabase(session_.database, 3), IoError);
  EXPECT_TRUE(session_.database.file().is_open());
}

}  // namespace
}  // namespace qb
