/*
 * Checks the file layer on real files in a temporary folder: reading and writing at a position,
 * opening, renaming, removing and flushing a folder. Positions count from 1, and failures arrive
 * as IoError, except that removing a missing file just returns false. The tests work through one
 * file's life in order, so later checks rely on the bytes and names left by earlier steps.
 */
#include "platform/host/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

TEST(BinaryFile, ReadsAndWritesByOneBasedPosition) {
  testing::TempDir dir;
  const std::string path = dir.File("f.bin");
  BinaryFile file = BinaryFile::Open(path, BinaryFile::Mode::kCreate);
  file.WriteAt(1, std::vector<uint8_t>{'a', 'b', 'c', 'd'});
  file.WriteAt(7, std::vector<uint8_t>{'z'});  // past the end: the gap reads as zeros
  EXPECT_EQ(file.Length(), 7);
  EXPECT_EQ(file.ReadAt(3, 5), (std::vector<uint8_t>{'c', 'd', 0, 0, 'z'}));
  EXPECT_THROW(file.ReadAt(5, 4), IoError);  // a short read is a failure
  EXPECT_THROW(file.ReadAt(0, 1), IoError);
  // Reading no bytes just past the end is allowed, unlike reading one byte at position 0.
  EXPECT_TRUE(file.ReadAt(8, 0).empty());
  file.Truncate(2);
  EXPECT_EQ(file.Length(), 2);
  file.Close();
  // A second Close must do nothing, while a read after it has to fail.
  file.Close();
  EXPECT_THROW(file.ReadAt(1, 1), IoError);

  BinaryFile again = BinaryFile::Open(path, BinaryFile::Mode::kReadOnly);
  EXPECT_EQ(again.ReadAt(1, 2), (std::vector<uint8_t>{'a', 'b'}));
  EXPECT_THROW(again.WriteAt(1, std::vector<uint8_t>{'x'}), IoError);
  // Creating over an existing file empties it.
  EXPECT_EQ(BinaryFile::Open(path, BinaryFile::Mode::kCreate).Length(), 0);
}

TEST(BinaryFile, OnlyPlainFilesOpen) {
  testing::TempDir dir;
  EXPECT_THROW(BinaryFile::Open(dir.File("missing"), BinaryFile::Mode::kReadWrite), IoError);
  EXPECT_THROW(BinaryFile::Open(dir.path().string(), BinaryFile::Mode::kReadOnly), IoError);
  // A FIFO would block a plain open until a writer came; it is refused at once instead.
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  EXPECT_THROW(BinaryFile::Open(dir.File("pipe"), BinaryFile::Mode::kReadOnly), IoError);
}

TEST(BinaryFile, RenameWithoutReplacingRefusesATakenName) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("a"), "A");
  testing::WriteFileBytes(dir.File("b"), "B");
  EXPECT_THROW(RenameFile(dir.File("a"), dir.File("b"), false), IoError);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("b")), "B");
  RenameFile(dir.File("a"), dir.File("c"), false);
  EXPECT_FALSE(FileExists(dir.File("a")));
  // With replacing allowed, b now holds the "A" that travelled from a through c.
  RenameFile(dir.File("c"), dir.File("b"), true);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("b")), "A");
  EXPECT_TRUE(RemoveFile(dir.File("b")));
  EXPECT_FALSE(RemoveFile(dir.File("b")));
}

TEST(BinaryFile, TheFolderOfAPathIsFlushed) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("a"), "A");
  EXPECT_NO_THROW(SyncFolderOf(dir.File("a")));
  EXPECT_NO_THROW(SyncFolderOf("a"));  // the working folder
  EXPECT_NO_THROW(SyncFolderOf("/a"));
  // The file itself need not exist, as the lines above show, but its folder must.
  EXPECT_THROW(SyncFolderOf(dir.File("missing/a")), IoError);
}

}  // namespace
}  // namespace qb
