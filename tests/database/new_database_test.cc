/*
 * Checks how a new database is named, sized and written, and when an existing file may be
 * replaced. The first tests feed typed text to the two accepting functions; the later ones call
 * WriteNewDatabase with a session that supplies the target directory and, in the last test, an
 * open database. Answers are queued on the scripted prompter before each call, and the outcome is
 * judged by the return value, the prompts and the bytes on disk.
 */
#include "database/new_database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "database/open_database.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::ScriptedPrompter;

TEST(NewDatabase, NamesAreCheckedAndGetTheExtension) {
  const struct {
    const char* typed;
    const char* accepted;  // nullptr: refused
  } cases[] = {
      {"mydata1", "MYDATA1.QBW"}, {"DISKS", "DISKS.QBW"}, {"my data", nullptr},
      {"my.dat", nullptr},        {"NINECHARS", nullptr}, {"", nullptr},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    if (!c.accepted) prompter.Answering(Answer::kOk);
    const auto name = AcceptDatabaseName(c.typed, prompter);
    // The word "refused" stands in for an empty result, so one comparison covers both kinds of
    // case.
    EXPECT_EQ(name.value_or("refused"), c.accepted ? c.accepted : "refused") << c.typed;
    if (!c.accepted) {
      EXPECT_EQ(prompter.bells(), 1);
      EXPECT_EQ(prompter.MessageBoxes()[0].text, ToUpper(c.typed) +
                                                     " is an invalid database (file) name.\r\n\r\n"
                                                     "Please try again.");
    }
  }
}

// Halves round to the even neighbour, so 12.5 is 12 and 12.6 is 13. Zero, negative numbers, words
// and values above the signed 16-bit range are refused.
TEST(NewDatabase, DiskCountsAreRoundedAndBounded) {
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

TEST(NewDatabase, WritesIntoTheMakeDirectoryAndAsksBeforeReplacing) {
  testing::TempDir dir;
  DatabaseSession session;
  session.make_directory = dir.path().string();
  ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "NEW.QBW", 50));
  // The header's 10 bytes plus 50 slots of 33 bytes.
  EXPECT_EQ(testing::ReadFileBytes(dir.File("NEW.QBW")).size(), 1660u);
  EXPECT_EQ(prompter.MessageBoxes().back().text, "New database NEW.QBW created O.K.");

  // An existing file (here in lower case) is kept on No and replaced whole on Yes.
  testing::WriteFileBytes(dir.File("old.qbw"), std::string(5000, 'x'));
  prompter.Answering(Answer::kNo);
  EXPECT_FALSE(WriteNewDatabase(session, prompter, "OLD.QBW", 10));
  EXPECT_EQ(prompter.MessageBoxes().back().buttons, Buttons::kYesNoFocusNo);  // Enter keeps it
  EXPECT_EQ(testing::ReadFileBytes(dir.File("old.qbw")), std::string(5000, 'x'));
  EXPECT_EQ(prompter.Message(), "Make a Database function cancelled.");

  // The first answer is for the replace question, the second for the success box. At 10 + 330 =
  // 340 bytes, nothing of the 5000 old ones may remain.
  prompter.Answering(Answer::kYes).Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "OLD.QBW", 10));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("old.qbw")).size(), 340u);
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// The open database is never replaced under the program: its disks and every later write
// would go to a file that no longer has a name.
TEST(NewDatabase, TheOpenDatabaseIsNotReplaced) {
  testing::TempDir dir;
  DatabaseSession session;
  session.make_directory = dir.path().string();
  testing::ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "OPEN.QBW", 5));
  // Leaves the database on disk under a lower-case name only, while the request below uses upper
  // case. The guard must therefore recognise the open file whatever the case of its name. The
  // bytes are copied before the original is removed.
  testing::WriteFileBytes(dir.File("open.qbw"), testing::ReadFileBytes(dir.File("OPEN.QBW")));
  std::filesystem::remove(dir.File("OPEN.QBW"));
  session.database_path = dir.File("open.qbw");
  ASSERT_TRUE(OpenDatabase(session, prompter));
  // Taken after opening, so the later comparison shows only what the refused call did to the file.
  const std::string before = testing::ReadFileBytes(dir.File("open.qbw"));

  prompter.Answering(Answer::kYes);  // whatever is asked, the answer would be to go on
  EXPECT_FALSE(WriteNewDatabase(session, prompter, "OPEN.QBW", 10));
  EXPECT_EQ(prompter.MessageBoxes().back().text,
            "Database OPEN.QBW is the open database.  Open another database before making a new "
            "one in its place.");
  EXPECT_EQ(prompter.MessageBoxes().back().icon, Icon::kExclamation);
  EXPECT_EQ(prompter.Message(), "Make a Database function cancelled.");
  EXPECT_EQ(testing::ReadFileBytes(dir.File("open.qbw")), before);
  // The one queued answer went to the refusal box, so no replace question was answered as well.
  EXPECT_TRUE(prompter.AllAnswersUsed());

  // Once another is open (or none), the file may be replaced as any other.
  SetNoDatabase(session);
  // Ten slots make 340 bytes where the old five made 175, so the size shows that the file really
  // was replaced.
  prompter.Answering(Answer::kYes).Answering(Answer::kOk);
  ASSERT_TRUE(WriteNewDatabase(session, prompter, "OPEN.QBW", 10));
  EXPECT_EQ(testing::ReadFileBytes(dir.File("open.qbw")).size(), 340u);
}

}  // namespace
}  // namespace qb
