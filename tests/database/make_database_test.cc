/*
 * Checks the steps of making a database: accepting a typed name, accepting a typed number of
 * diskettes, and writing the file. Each step runs against a scripted prompter whose answers are
 * queued before the call; the tests then compare the returned value, the prompts shown and, for
 * the last step, the bytes on disk.
 */
#include "database/make_database.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::ScriptedPrompter;

// Accepted names come back in upper case; a blank, a dot, a ninth character or no text at all is
// refused.
TEST(MakeDatabase, NamesAreCheckedAndGetTheExtension) {
  const struct {
    const char* typed;
    const char* accepted;  // nullptr: refused
  } cases[] = {
      {"mydata1", "MYDATA1.QBW"}, {"DISKS", "DISKS.QBW"}, {"my data", nullptr},
      {"my.dat", nullptr},        {"NINECHARS", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    // A refusal shows a box, so an OK is queued to close it.
    if (!c.accepted) prompter.Answering(Answer::kOk);
    const auto name = AcceptDatabaseName(c.typed, prompter);
    EXPECT_EQ(name.value_or("refused"), c.accepted ? c.accepted : "refused") << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(prompter.bells(), 1);
      EXPECT_EQ(prompter.MessageBoxes()[0].text, ToUpper(c.typed) +
                                                     " is an invalid database (file) name.\r\n\r\n"
                                                     "Please try again.");
    }
  }
}

// A half goes to the even neighbour: 12.5 gives 12, while 12.6 gives 13. 32767 is the largest
// signed 16-bit value.
TEST(MakeDatabase, DiskCountsAreRoundedAndBounded) {
  const struct {
    const char* typed;
    int accepted;  // 0: refused
  } cases[] = {{"50", 50}, {"12.6", 13}, {"12.5", 12}, {"32767", 32767},
               {"0", 0},   {"word", 0},  {"-5", 0},    {"40000", 0}};
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    if (!c.accepted) prompter.Answering(Answer::kOk);
    EXPECT_EQ(AcceptDiskCount(c.typed, prompter).value_or(0), c.accepted) << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(prompter.MessageBoxes()[0].text, "You entered an invalid number of diskettes.");
    }
  }
}

TEST(MakeDatabase, WritesIntoTheMakeDirectoryAndAsksBeforeReplacing) {
  testing::TempDir dir;
  Session session;
  session.make_directory = dir.path().string();
  ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "NEW.QBW", 50));
  // A 10-byte header and 33 bytes for each slot: 10 + 33 x 50 = 1660.
  EXPECT_EQ(testing::ReadFileBytes(dir.File("NEW.QBW")).size(), 1660u);
  EXPECT_EQ(prompter.MessageBoxes().back().text, "New database NEW.QBW created O.K.");

  // An existing file (here in lower case) is kept on No and replaced whole on Yes.
  testing::WriteFileBytes(dir.File("old.qbw"), std::string(5000, 'x'));
  prompter.Answering(Answer::kNo);
  EXPECT_FALSE(WriteNewDatabase(session, prompter, "OLD.QBW", 10));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("old.qbw")), std::string(5000, 'x'));
  EXPECT_EQ(prompter.Message(), "Make a Database function cancelled.");

  // Yes agrees to the replacement and OK closes the success box, in that order. The size must drop
  // from 5000 to 10 + 330 = 340, so overwriting only the start of the old file would fail.
  prompter.Answering(Answer::kYes).Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "OLD.QBW", 10));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("old.qbw")).size(), 340u);
}

}  // namespace
}  // namespace qb
