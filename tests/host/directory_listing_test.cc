#include "platform/host/directory_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/permissions.h"
#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::TempDir;

// Every kind of entry a folder can hold, and what each lists as: links count as what they
// lead to, and what leads nowhere (or to itself) and what is no file are neither.
TEST(ListDirectory, EntriesInByteOrderWithTheirKindThroughLinks) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("b.img"), "x");
  testing::WriteFileBytes(dir.File("A.IMG"), "x");
  testing::WriteFileBytes(dir.File(".hidden"), "x");
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  testing::WriteFileBytes(dir.File("sub/inner"), "");
  ASSERT_EQ(symlink("sub", dir.File("to-sub").c_str()), 0);
  ASSERT_EQ(symlink("b.img", dir.File("to-b.img").c_str()), 0);
  ASSERT_EQ(symlink("missing", dir.File("dangling").c_str()), 0);
  ASSERT_EQ(symlink("loop", dir.File("loop").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);

  const struct {
    const char* name;
    bool is_directory;
    bool is_regular;
  } expected[] = {
      {".hidden", false, true},   {"A.IMG", false, true},    {"b.img", false, true},
      {"dangling", false, false}, {"loop", false, false},    {"pipe", false, false},
      {"sub", true, false},       {"to-b.img", false, true}, {"to-sub", true, false},
  };
  const std::vector<DirectoryEntry> entries = ListDirectory(dir.path().string());
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name) << i;
    EXPECT_EQ(entries[i].is_directory, expected[i].is_directory) << expected[i].name;
    EXPECT_EQ(entries[i].is_regular, expected[i].is_regular) << expected[i].name;
  }
  // A link to a folder lists that folder.
  const std::vector<DirectoryEntry> inside = ListDirectory(dir.File("to-sub"));
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].name, "inner");
}

TEST(ListDirectory, TheEmptyPathIsTheWorkingDirectory) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("only"), "");
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  const std::vector<DirectoryEntry> entries = ListDirectory("");
  ASSERT_EQ(chdir(saved), 0);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "only");
}

// What cannot be listed is an IoError with the errno of the failure, named as the forms show
// it; nothing is listed half.
TEST(ListDirectory, WhatCannotBeListedThrowsWithItsErrno) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("file"), "x");
  ASSERT_EQ(symlink("loop", dir.File("loop").c_str()), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("missing"), ENOENT},
      {dir.File("file"), ENOTDIR},
      {dir.File("file/below"), ENOTDIR},
      {dir.File("loop"), ELOOP},
  };
  for (const auto& c : cases) {
    try {
      ListDirectory(c.path);
      ADD_FAILURE() << c.path << " was listed";
    } catch (const IoError& e) {
      EXPECT_EQ(e.error_number(), c.error) << c.path;
      EXPECT_EQ(std::string(e.what()), "Path not found: " + c.path);
    }
  }
}

TEST(ListDirectory, AnUnreadableDirectoryThrows) {
  TempDir dir;
  const std::string locked = dir.File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  testing::WriteFileBytes(dir.File("locked/inside"), "x");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  EXPECT_TRUE(testing::HeldByPermissions(dir.path().string(), [&] {
    try {
      ListDirectory(locked);
      return false;
    } catch (const IoError& e) {
      return e.error_number() == EACCES;
    }
  }));
  ASSERT_EQ(chmod(locked.c_str(), 0755), 0);  // so that the scratch folder can be removed
}

}  // namespace
}  // namespace qb
