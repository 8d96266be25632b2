#include "database/create_database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/fixture_bytes.h"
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

}  // namespace
}  // namespace qb
