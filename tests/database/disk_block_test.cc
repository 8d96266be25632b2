#include "database/disk_block.h"

#include <gtest/gtest.h>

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
  void Write(const std::string& bytes) {
    testing::WriteFileBytes(path_, bytes);
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
  }

  static std::vector<std::string> Names(const LoadedDisk& disk) {
    std::vector<std::string> names;
    for (const FileRecord& f : disk.files) names.push_back(f.file_name.str());
    return names;
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("DISKS.QBW");
  Database db_;
};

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
  EXPECT_EQ(LoadDisk(db_, 1), 20 * 5 + 4 * 2 + 1 + 12);
  EXPECT_EQ(db_.loaded_block_size, 121);
  const LoadedDisk& disk = db_.loaded;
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
  EXPECT_EQ(ReadComment(db_, -4), "");
  std::vector<int> directory_of;
  for (int j = 0; j < 6; ++j) directory_of.push_back(disk.DirectoryIndexOf(j));
  EXPECT_EQ(directory_of, (std::vector<int>{0, 0, 1, 1, 1, -1}));
}

TEST_F(DiskBlockTest, ADiskWithoutFilesKeepsThePreviousLoadedDisk) {
  Write(BuildDatabase(4, SampleDisks()));
  EXPECT_EQ(LoadDisk(db_, 3), 20 + 4 + 1);
  // The empty disk's data position is not even looked at.
  db_.disk(2).data_position = -77;
  EXPECT_EQ(LoadDisk(db_, 2), 25);
  EXPECT_EQ(Names(db_.loaded), (std::vector<std::string>{"ONLY.DOC    "}));
  EXPECT_THROW(LoadDisk(db_, 5), IoError);
  EXPECT_THROW(LoadDisk(db_, 0), IoError);
}

// A header left with no records (a file deleted from its diskette, the disk not read again)
// may end the block and the file: it loads, and writes back the same bytes.
TEST_F(DiskBlockTest, AnEmptyLastDirectoryAtTheEndOfTheFileLoads) {
  const std::string bytes =
      BuildDatabase(1, {{"DEL", 9, {{"\\", {{"KEPT.TXT"}}}, {"\\GONE\\", {}}}}});
  Write(bytes);
  EXPECT_EQ(LoadDisk(db_, 1), 20 + 4 * 2 + 1 + 6);
  ASSERT_EQ(db_.loaded.directories.size(), 2u);
  EXPECT_EQ(db_.loaded.directories[1].entry_count, 0);
  EXPECT_EQ(db_.loaded.directories[1].Path(), "\\GONE\\");
  EXPECT_EQ(Names(db_.loaded), (std::vector<std::string>{"KEPT.TXT    "}));
  WriteDiskBlock(db_, 1);
  db_.file.Close();
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes);
}

TEST_F(DiskBlockTest, WriteDiskBlockWritesTheBlockBackInPlace) {
  const std::string bytes = BuildDatabase(4, SampleDisks());
  Write(bytes);
  LoadDisk(db_, 1);
  WriteDiskBlock(db_, 1);
  db_.file.Close();
  EXPECT_EQ(testing::ReadFileBytes(path_), bytes);

  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
  LoadDisk(db_, 1);
  db_.loaded.files[4].comment_position = 1234;
  WriteDiskBlock(db_, 1);
  LoadDisk(db_, 3);
  LoadDisk(db_, 1);
  EXPECT_EQ(db_.loaded.files[4].comment_position, 1234);
  EXPECT_EQ(testing::ReadFileBytes(path_).size(), bytes.size());
}

TEST_F(DiskBlockTest, SlotCountersAndAppend) {
  const std::string bytes = BuildDatabase(2, {{"A", 5}});
  Write(bytes);
  db_.dead_file_records = 0x01020304;
  db_.dead_bytes = -2;
  WriteDeadFileRecords(db_);
  WriteDeadBytes(db_);
  db_.disk(2).disk_name = "NEWDISK    ";
  db_.disk(2).file_record_count = 1;
  db_.disk(2).directory_count = 1;
  const std::vector<uint8_t> block = {1,   0,   1,   0,   '\\', 'F', ' ', ' ', ' ',
                                      ' ', ' ', ' ', ' ', ' ',  ' ', ' ', ' ', 0,
                                      0,   0,   0,   0,   0,    0,   0};
  db_.disk(2).data_position = AppendToDatabase(db_, block);
  EXPECT_EQ(db_.disk(2).data_position, static_cast<int>(bytes.size()) + 1);
  WriteDiskRecord(db_, 2);
  db_.file.Close();
  Bytes expected;
  expected.Raw(bytes);
  expected.PatchI32(2, 0x01020304);
  expected.PatchI32(6, -2);
  const std::string slot2 =
      Bytes().Text("NEWDISK", 11).Text("", 10).I16(0).I32(1).I16(1).I32(bytes.size() + 1).str();
  std::string want = expected.str();
  want.replace(43, 33, slot2);
  want.append(block.begin(), block.end());
  EXPECT_EQ(testing::ReadFileBytes(path_), want);
  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
  EXPECT_EQ(LoadDisk(db_, 2), 25);
}

// Blocks that contradict their disk record: an IoError for the caller, the loaded disk empty.
TEST_F(DiskBlockTest, DamagedBlocksThrow) {
  const std::string good = BuildDatabase(1, {{"A", 5, {{"\\", {{"F1"}, {"F2"}}}}}});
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
    LoadDisk(db_, 1);
    Bytes b;
    b.Raw(good);
    c.wide ? b.PatchI32(c.offset, c.value) : b.PatchI16(c.offset, c.value);
    testing::WriteFileBytes(path_, b.str());
    // Opened from the good file, so the damage is met by LoadDisk itself.
    db_.disk(1) = DecodeDiskRecord(reinterpret_cast<const uint8_t*>(b.str().data()) + 10);
    EXPECT_THROW(LoadDisk(db_, 1), IoError);
    EXPECT_TRUE(db_.loaded.files.empty());
    EXPECT_EQ(db_.loaded_block_size, 0);
  }
}

TEST_F(DiskBlockTest, BadCommentPositionsThrow) {
  const std::string bytes = BuildDatabase(1, {{"A", 5, {{"\\", {{"F1", 0, 0, "abc"}}}}}});
  Bytes b;
  b.Raw(bytes).I16(-3).I16(500).Raw("short");
  Write(b.str());
  const int32_t negative_length = static_cast<int32_t>(bytes.size()) + 1;
  EXPECT_THROW(ReadComment(db_, negative_length), IoError);
  EXPECT_THROW(ReadComment(db_, negative_length + 2), IoError);             // text past the end
  EXPECT_THROW(ReadComment(db_, static_cast<int32_t>(b.size())), IoError);  // length cut off
  EXPECT_THROW(ReadComment(db_, 1 << 30), IoError);
  EXPECT_THROW(ReadComment(db_, 5), IoError);  // inside the header
  EXPECT_EQ(ReadComment(db_, static_cast<int32_t>(bytes.size()) - 4), "abc");
}

TEST_F(DiskBlockTest, EncodeDiskBlockRefusesListsShorterThanTheCounts) {
  LoadedDisk disk;
  disk.directories.push_back(MakeDirectoryHeader(2, "\\"));
  disk.files.resize(1);
  EXPECT_THROW(EncodeDiskBlock(disk, 1), IoError);
  EXPECT_THROW(EncodeDiskBlock(disk, 2), IoError);
  disk.files.resize(2);
  EXPECT_EQ(EncodeDiskBlock(disk, 1).size(), 4u + 1 + 40);
  EXPECT_EQ(EncodeDiskBlock(disk, 0).size(), 0u);
}

}  // namespace
}  // namespace qb
