/*
 * Checks that disk blocks load from a database file, encode back to bytes, and fail with IoError
 * when they contradict their disk record. Each file test builds a database image in memory, writes
 * it to a temporary path, opens it into the shared database object and then loads disks by slot
 * number, counted from 1. Loaded lists and sizes are compared with values worked out from the
 * fixture. The damage tests patch bytes at fixed offsets, so they depend on the exact file layout.
 */
#include "database/disk_block.h"

#include <gtest/gtest.h>

#include "database/database_edit.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::Bytes;
using testing::FixtureDisk;

class DiskBlockTest : public ::testing::Test {
 protected:
  // A failed ASSERT here returns from this helper only; the test that called it carries on.
  void Write(const std::string& bytes) {
    testing::WriteFileBytes(path_, bytes);
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
  }

  static std::vector<std::string> Names(const LoadedDisk& disk) {
    std::vector<std::string> names;
    for (const FileRecord& f : disk.files) names.push_back(f.file_name.str());
    return names;
  }

  // The order of these fields matters: path_ is built from dir_, and db_, declared last, is
  // destroyed first.
  testing::TempDir dir_;
  std::string path_ = dir_.File("DISKS.QBW");
  Database db_;
};

// Packed as DOS does it: 7 in the day bits, 3 in the month bits from bit 5, 11 in the year bits
// from bit 9, which makes 5735.
const int kDate = (11 << 9) | (3 << 5) | 7;

std::vector<FixtureDisk> SampleDisks() {
  return {{"GAMES",
           360,
           {{"\\", {{"A.EXE", kDate, 5, ""}, {"B.TXT", kDate, 6, "first note"}}},
            {"\\GAMES\\SAVE\\", {{"S1.SAV"}, {"S2.SAV", 0, 0, "x"}, {"S3.SAV"}}}}},
          {"EMPTY", 1},
          {"ONE", 2, {{"\\", {{"ONLY.DOC"}}}}}};
}

TEST_F(DiskBlockTest, LoadDiskReadsDirectoriesAndRecordsInBlockOrder) {
  Write(BuildDatabase(4, SampleDisks()));
  const LoadedDisk disk = LoadDisk(db_, 1);
  // Five records of 20 bytes, two headers with 4 fixed bytes each, and paths of 1 and 12
  // characters: 121 bytes, of which 21 are headers. Comments are not part of the block size.
  EXPECT_EQ(disk.BlockSize(), 20 * 5 + 4 * 2 + 1 + 12);
  EXPECT_EQ(disk.HeaderBytes(), 4 * 2 + 1 + 12);
  ASSERT_EQ(disk.directories.size(), 2u);
  EXPECT_EQ(disk.directories[0].entry_count, 2);
  EXPECT_EQ(disk.directories[0].path_length, 1);
  EXPECT_EQ(disk.directories[0].path, "\\" + std::string(143, ' '));
  EXPECT_EQ(disk.directories[1].Path(), "\\GAMES\\SAVE\\");
  EXPECT_EQ(Names(disk), (std::vector<std::string>{"A.EXE       ", "B.TXT       ", "S1.SAV      ",
                                                   "S2.SAV      ", "S3.SAV      "}));
  EXPECT_EQ(disk.files[0].file_date, kDate);
  EXPECT_EQ(disk.files[1].file_time, 6);
  EXPECT_EQ(ReadComment(db_, disk.files[1].comment_position), "first note");
  EXPECT_EQ(ReadComment(db_, disk.files[3].comment_position), "x");
  EXPECT_EQ(ReadComment(db_, disk.files[0].comment_position), "");
  // A negative position reads as an empty comment and does not throw, unlike a position past the
  // end.
  EXPECT_EQ(ReadComment(db_, -4), "");
  // The entry counts 2 and 3 give files 0 and 1 to the first directory and files 2 to 4 to the
  // second. Index 5 is past the last file, hence -1.
  std::vector<int> directory_of;
  for (int j = 0; j < 6; ++j) directory_of.push_back(disk.DirectoryIndexOf(j));
  EXPECT_EQ(directory_of, (std::vector<int>{0, 0, 1, 1, 1, -1}));
}

TEST_F(DiskBlockTest, ADiskWithoutFilesLoadsNothing) {
  Write(BuildDatabase(4, SampleDisks()));
  EXPECT_EQ(LoadDisk(db_, 3).BlockSize(), 20 + 4 + 1);
  // The empty disk's data position is not even looked at.
  db_.disk(2).data_position = -77;
  const LoadedDisk empty = LoadDisk(db_, 2);
  EXPECT_TRUE(empty.files.empty());
  EXPECT_TRUE(empty.directories.empty());
  EXPECT_EQ(empty.BlockSize(), 0);
  // The fixture has four slots, so 5 and 0 fall just outside either end.
  EXPECT_THROW(LoadDisk(db_, 5), IoError);
  EXPECT_THROW(LoadDisk(db_, 0), IoError);
}

// Loading into the caller's disk, as the File List does: each load replaces all it held, and a
// failed one leaves it empty rather than half of one block and half of another.
TEST_F(DiskBlockTest, LoadingIntoADiskReplacesWhatItHeld) {
  Write(BuildDatabase(4, SampleDisks()));
  LoadedDisk disk;
  LoadDisk(db_, 1, disk);
  LoadDisk(db_, 3, disk);
  EXPECT_EQ(Names(disk), (std::vector<std::string>{"ONLY.DOC    "}));
  ASSERT_EQ(disk.directories.size(), 1u);
  LoadDisk(db_, 2, disk);
  EXPECT_TRUE(disk.files.empty());
  EXPECT_TRUE(disk.directories.empty());
  // Fills the disk again, so that the failing load below has something to clear.
  LoadDisk(db_, 1, disk);
  // The first directory's 2 entries still fit within 4; the second's 3 bring the total to 5, so
  // the mismatch shows only at the second header.
  db_.disk(1).file_record_count = 4;  // the block holds 5
  EXPECT_THROW(LoadDisk(db_, 1, disk), IoError);
  EXPECT_TRUE(disk.files.empty());
  EXPECT_TRUE(disk.directories.empty());
}

// A header left with no records (a file deleted from its diskette, the disk not read again)
// may end the block and the file: it loads, and writes back the same bytes.
TEST_F(DiskBlockTest, AnEmptyLastDirectoryAtTheEndOfTheFileLoads) {
  const std::string bytes =
      BuildDatabase(1, {{"DEL", 9, {{"\\", {{"KEPT.TXT"}}}, {"\\GONE\\", {}}}}});
  Write(bytes);
  const LoadedDisk disk = LoadDisk(db_, 1);
  EXPECT_EQ(disk.BlockSize(), 20 + 4 * 2 + 1 + 6);
  ASSERT_EQ(disk.directories.size(), 2u);
  EXPECT_EQ(disk.directories[1].entry_count, 0);
  EXPECT_EQ(disk.directories[1].Path(), "\\GONE\\");
  EXPECT_EQ(Names(disk), (std::vector<std::string>{"KEPT.TXT    "}));
  DatabaseEdit edit(db_);
  edit.WriteDiskBlock(1, disk);
  edit.Commit();
  ClearDatabase(db_);
  // Compares the whole file, so the edit must leave the header and the disk slot as they were too.
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes);
}

// Blocks that contradict their disk record: an IoError for the caller.
TEST_F(DiskBlockTest, DamagedBlocksThrow) {
  const std::string good = BuildDatabase(1, {{"A", 5, {{"\\", {{"F1"}, {"F2"}}}}}});
  // The block follows the 10-byte file header and the single 33-byte disk slot, so it starts at
  // offset 43.
  const size_t block = 10 + 33;  // entry count, path length, path, records
  struct Case {
    const char* what;
    size_t offset;
    int value;
    bool wide;
  } cases[] = {
      {"entry count above the file count", block, 3, false},
      {"entry count below the file count", block, 1, false},
      {"negative entry count", block, -1, false},
      {"path past the end of the file", block + 2, 20000, false},
      {"path longer than the field", block + 2, 145, false},
      {"negative path length", block + 2, -1, false},
      {"more directories than the block has", 10 + 27, 2, false},
      {"file count beyond a loaded list", 10 + 23, 40000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(BuildDatabase(1, {{"B", 5, {{"\\", {{"OLD"}}}}}}));
    Bytes b;
    b.Raw(good);
    c.wide ? b.PatchI32(c.offset, c.value) : b.PatchI16(c.offset, c.value);
    // The last two cases patch offsets 37 and 33, inside the disk slot and not the block.
    // Rewriting the file does not reach the slot held in memory, so that is decoded again from the
    // patched bytes.
    testing::WriteFileBytes(path_, b.str());
    // Opened from the good file, so the damage is met by LoadDisk itself.
    db_.disk(1) = DecodeDiskRecord(reinterpret_cast<const uint8_t*>(b.str().data()) + 10);
    EXPECT_THROW(LoadDisk(db_, 1), IoError);
  }
}

TEST_F(DiskBlockTest, BadCommentPositionsThrow) {
  const std::string bytes = BuildDatabase(1, {{"A", 5, {{"\\", {{"F1", 0, 0, "abc"}}}}}});
  Bytes b;
  b.Raw(bytes).I16(-3).I16(500).Raw("short");
  Write(b.str());
  // Comment positions count from 1, so the first byte appended after the image is at size + 1.
  // That is the length -3; the length 500 comes 2 bytes later, with only the 5 bytes of "short"
  // behind it.
  const int32_t negative_length = static_cast<int32_t>(bytes.size()) + 1;
  EXPECT_THROW(ReadComment(db_, negative_length), IoError);
  EXPECT_THROW(ReadComment(db_, negative_length + 2), IoError);             // text past the end
  // This position is the file's last byte, which leaves one byte for a two-byte length.
  EXPECT_THROW(ReadComment(db_, static_cast<int32_t>(b.size())), IoError);  // length cut off
  EXPECT_THROW(ReadComment(db_, 1 << 30), IoError);
  EXPECT_THROW(ReadComment(db_, 5), IoError);  // inside the header
  // The length and "abc" take the image's last 5 bytes, so counting from 1 they start at size - 4.
  EXPECT_EQ(ReadComment(db_, static_cast<int32_t>(bytes.size()) - 4), "abc");
}

TEST_F(DiskBlockTest, EncodeDiskBlockRefusesListsShorterThanTheCounts) {
  LoadedDisk disk;
  disk.directories.push_back(MakeDirectoryHeader(2, "\\"));
  disk.files.resize(1);
  EXPECT_THROW(EncodeDiskBlock(disk, 1), IoError);
  // The second argument is how many directories to encode; here it exceeds the one header present.
  EXPECT_THROW(EncodeDiskBlock(disk, 2), IoError);
  disk.files.resize(2);
  EXPECT_EQ(EncodeDiskBlock(disk, 1).size(), 4u + 1 + 40);
  EXPECT_EQ(EncodeDiskBlock(disk, 0).size(), 0u);
}

}  // namespace
}  // namespace qb
