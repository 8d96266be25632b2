#include "database/create_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "database/fixture_bytes.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::Bytes;

std::string NeverUsedSlots(int n) {
  Bytes b;
  b.I16(n).I32(0).I32(0);
  for (int k = 0; k < n; ++k) b.Text("???????????", 11).Text("", 10).I16(0).I32(0).I16(0).I32(-1);
  return b.str();
}

TEST(CreateDatabase, WritesHeaderAndNeverUsedSlots) {
  testing::TempDir dir;
  testing::ScriptedPrompter prompter;
  ASSERT_TRUE(CreateDatabase(dir.path().string(), 3, "MYDATA1.QBW", prompter));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("MYDATA1.QBW")), NeverUsedSlots(3));
  EXPECT_TRUE(prompter.prompts().empty());
  EXPECT_FALSE(prompter.busy());
}

// An existing file is replaced whole: no tail of the old file is left behind the new slots.
TEST(CreateDatabase, ReplacesAnExistingFileWhole) {
  testing::TempDir dir;
  testing::ScriptedPrompter prompter;
  testing::WriteFileBytes(dir.File("X.QBW"), std::string(5000, 'z'));
  ASSERT_TRUE(CreateDatabase(dir.path().string(), 2, "X.QBW", prompter));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("X.QBW")), NeverUsedSlots(2));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(CreateDatabase, FailureRingsShowsTheMessageAndLeavesNothing) {
  testing::TempDir dir;
  struct Case {
    std::string directory;
    int slots;
  } cases[] = {{dir.File("missing"), 5}, {dir.path().string(), 0}, {dir.path().string(), -4}};
  for (const Case& c : cases) {
    testing::ScriptedPrompter prompter;
    prompter.Answering(Answer::kCancel);
    EXPECT_FALSE(CreateDatabase(c.directory, static_cast<int16_t>(c.slots), "NEW.QBW", prompter));
    ASSERT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[0].kind, testing::Prompt::kBell);
    EXPECT_EQ(prompter.prompts()[1].text, " Unable to create database--probable disk full.");
    EXPECT_EQ(prompter.prompts()[1].title, "Error");
    EXPECT_EQ(prompter.prompts()[1].buttons, Buttons::kOkCancel);
    EXPECT_FALSE(prompter.busy());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
  }
}

// A write that fails part way leaves the old file as it was and no part of the new one.
TEST(CreateDatabase, AFailedWriteKeepsTheOldFile) {
  testing::TempDir dir;
  testing::ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk);
  testing::WriteFileBytes(dir.File("X.QBW"), "the old one");
  {
    testing::FileSizeLimit limit(1000);
    EXPECT_FALSE(CreateDatabase(dir.path().string(), 100, "X.QBW", prompter));
  }
  EXPECT_EQ(testing::ReadFileBytes(dir.File("X.QBW")), "the old one");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A link under the name is replaced by the new file, not followed: what it points to keeps
// its contents and its set-id bits, and the new file has the permissions of a new file.
TEST(CreateDatabase, ALinkIsReplacedNotFollowed) {
  testing::TempDir dir;
  testing::ScriptedPrompter prompter;
  const mode_t saved_mask = umask(022);
  testing::WriteFileBytes(dir.File("victim"), "keep me");
  ASSERT_EQ(chmod(dir.File("victim").c_str(), 04755), 0);
  ASSERT_EQ(symlink("victim", dir.File("X.QBW").c_str()), 0);
  const bool created = CreateDatabase(dir.path().string(), 2, "X.QBW", prompter);
  umask(saved_mask);
  ASSERT_TRUE(created);
  struct stat st;
  ASSERT_EQ(lstat(dir.File("X.QBW").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode, S_IFREG | 0644);
  EXPECT_EQ(testing::ReadFileBytes(dir.File("X.QBW")), NeverUsedSlots(2));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("victim")), "keep me");
  ASSERT_EQ(stat(dir.File("victim").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 04755u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace qb
