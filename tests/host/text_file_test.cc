/*
 * Checks that a regular file's bytes come back untouched and that anything else ends in an IoError
 * with the right errno. ErrorOf turns that exception into a number, so the failure tests can
 * compare codes.
 */
#include "platform/host/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/permissions.h"
#include "platform/host/io_error.h"
#include "support/fifo_guard.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::TempDir;

int ErrorOf(const std::string& path) {
  try {
    ReadTextFile(path);
  } catch (const IoError& e) {
    return e.error_number();
  }
  // The read succeeded; 0 is no errno value, so it cannot pass for an expected error.
  return 0;
}

TEST(ReadTextFile, ReadsEveryByteUnchanged) {
  TempDir dir;
  // The length is given because the text holds a zero byte: built from the pointer alone, the
  // string would stop after 14 bytes.
  const std::string bytes = std::string("\"A.QBW\",\"A:\"\r\n\0\xFF\x1A end", 19);
  testing::WriteFileBytes(dir.File("quillbxd.cfg"), bytes);
  testing::WriteFileBytes(dir.File("empty"), "");
  ASSERT_EQ(symlink("quillbxd.cfg", dir.File("link").c_str()), 0);
  EXPECT_EQ(ReadTextFile(dir.File("quillbxd.cfg")), bytes);
  EXPECT_EQ(ReadTextFile(dir.File("link")), bytes);  // a link reads as what it leads to
  EXPECT_EQ(ReadTextFile(dir.File("empty")), "");
}

// Only a regular file is read: what is missing or no file at all is an error with its errno.
TEST(ReadTextFile, WhatIsNoRegularFileIsAnError) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(symlink("missing", dir.File("dangling").c_str()), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("missing"), ENOENT},
      {dir.File("dangling"), ENOENT},
      {dir.File("folder"), EISDIR},
      {"/dev/null", EINVAL},  // a device: never read, however much it would give
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.path), c.error) << c.path;
}

TEST(ReadTextFile, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const std::string pipe = dir.File("quillbxd.cfg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A plain blocking open of a FIFO for reading waits until a writer opens it, so the guard must
  // stand before the read starts.
  testing::FifoGuard guard(pipe);
  const int error = ErrorOf(pipe);
  EXPECT_TRUE(guard.Returned()) << "the read waited for a writer";
  EXPECT_EQ(error, EINVAL);
}

TEST(ReadTextFile, AnUnreadableFileIsAnError) {
  TempDir dir;
  const std::string path = dir.File("secret.cfg");
  testing::WriteFileBytes(path, "x");
  // Mode 0 does not stop root, which is why the read below goes through HeldByPermissions.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  EXPECT_TRUE(
      testing::HeldByPermissions(dir.path().string(), [&] { return ErrorOf(path) == EACCES; }));
}

}  // namespace
}  // namespace qb
