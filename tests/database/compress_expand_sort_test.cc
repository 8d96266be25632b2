// The three utility commands as the user meets them: their texts, refusals and messages, and
// what a failure leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "database/compress_database.h"
#include "database/database_session.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

// Tests write a small database, open it, run a command and compare the prompts, the file's bytes
// and the directory's names with what they expect.
class UtilityCommandsTest : public ::testing::Test {
 protected:
  // May be called again within a test, so the session's database is cleared before the file under
  // it is rewritten. dead_records goes into the header as the count of dead file records; the
  // count of dead bytes stays 0.
  void Open(int slots, const std::vector<FixtureDisk>& disks, int dead_records = 0) {
    ClearDatabase(session_.database);
    bytes_ = testing::BuildDatabase(slots, disks, dead_records, 0);
    testing::WriteFileBytes(path_, bytes_);
    session_.database_path = path_;
    session_.database_name = "U.QBW";
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
    // Drops whatever opening the database recorded, so the tests see the command's own prompts and
    // messages. Answers scripted before Open are lost with it, which is why Typing and Answering
    // come after.
    prompter_ = testing::ScriptedPrompter();
  }
  // Three dead records give compression something to reclaim, and the names WORK, DISK2, DISK10
  // are out of order, so a sort by name has to move them. With the default four slots the last one
  // is never used.
  void OpenSample(int slots = 4) {
    Open(slots,
         {FixtureDisk("WORK", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT", 0, 0, "note")}}}),
          FixtureDisk("DISK2", 12), FixtureDisk("DISK10", -1)},
         3);
  }
  // Covers the whole table in slot order, unused slots included. Names are stored padded with
  // blanks to 11 characters, hence the trim.
  std::vector<std::string> SlotNames() const {
    std::vector<std::string> names;
    for (const DiskRecord& d : session_.database.disks) names.emplace_back(TrimRight(d.disk_name));
    return names;
  }
  // The file as it was, the database still open on it, and nothing beside it.
  void ExpectUnchanged() {
    EXPECT_EQ(testing::ReadFileBytes(path_), bytes_);
    EXPECT_TRUE(session_.database.file().is_open());
    EXPECT_EQ(session_.database_name, "U.QBW");
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"U.QBW"});
  }

  // Must stay above path_, whose initializer calls it: members are constructed in the order they
  // are declared.
  testing::TempDir dir_;
  std::string path_ = dir_.File("U.QBW");
  std::string bytes_;
  DatabaseSession session_;
  testing::ScriptedPrompter prompter_;
};

TEST_F(UtilityCommandsTest, CompressSaysWhatItDoes) {
  OpenSample();
  // Without waste at the start, the zeros checked after compression would prove nothing.
  ASSERT_GT(session_.database.wasted_space_percentage, 0);
  EXPECT_TRUE(CompressDatabase(session_, prompter_));
  EXPECT_EQ(prompter_.messages(),
            (std::vector<std::string>{"Compressing database.  Please stand by...",
                                      "Database U.QBW compressed O.K."}));
  EXPECT_TRUE(prompter_.MessageBoxes().empty());
  EXPECT_EQ(session_.database.wasted_space_percentage, 0);
  EXPECT_EQ(session_.database.dead_file_records, 0);
  EXPECT_TRUE(session_.database.file().is_open());
}

TEST_F(UtilityCommandsTest, CompressOnAFullFileSystemLeavesTheDatabase) {
  OpenSample();
  {
    // Half the old file's size is too little for the compressed copy, so writing it fails. The
    // limit ends with the block, before the old file is compared.
    const testing::FileSizeLimit full(bytes_.size() / 2);
    prompter_.Answering(Answer::kOk);
    EXPECT_FALSE(CompressDatabase(session_, prompter_));
  }
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text,
            "Error creating temporary database.  Probable disk full.");
  EXPECT_EQ(prompter_.MessageBoxes()[0].icon, Icon::kExclamation);
  EXPECT_EQ(prompter_.bells(), 1);
  ExpectUnchanged();
}

TEST_F(UtilityCommandsTest, WithNoDatabaseOpenEachCommandSaysSoAndDoesNothing) {
  SetNoDatabase(session_);
  // The lambdas capture by reference, so each command uses the fresh prompter that the loop
  // assigns before calling it.
  const std::function<bool()> commands[] = {
      [&] { return CompressDatabase(session_, prompter_); },
      [&] { return ExpandDatabase(session_, prompter_); },
      [&] { return SortDisks(session_, prompter_, SortKey::kName); },
      [&] { return SortDisks(session_, prompter_, SortKey::kSpace); }};
  for (const auto& command : commands) {
    prompter_ = testing::ScriptedPrompter();
    prompter_.Answering(Answer::kOk);
    EXPECT_FALSE(command());
    // Bells are recorded as prompts too, so a count of one also shows that this refusal rings
    // none.
    ASSERT_EQ(prompter_.prompts().size(), 1u);
    EXPECT_EQ(prompter_.prompts()[0].title, "No Open Database");
    EXPECT_TRUE(prompter_.messages().empty());
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
  }
}

TEST_F(UtilityCommandsTest, ExpandAnswers) {
  const std::string refused =
      "You entered an invalid number of diskettes.  The number must be greater than 50.";
  // The database is opened with 50 slots, so 50 afterwards means it was not expanded. The entry is
  // rounded before it is compared: 50.6 becomes 51 and is accepted, 50.5 becomes 50 and is
  // refused. An empty entry ends the command without a refusal. 32767 is the largest count the
  // header's signed 16-bit field can hold.
  const struct {
    const char* typed;
    int slots;            // afterwards
    const char* refusal;  // "" when none
  } cases[] = {
      {"", 50, ""},
      {"60", 60, ""},
      {"50.6", 51, ""},
      {"32767", 32767, ""},
      {"50", 50, refused.c_str()},
      {"40", 50, refused.c_str()},
      {"50.5", 50, refused.c_str()},  // halves to even: 50
      {"many", 50, refused.c_str()},
      {"32768", 50,
       "You entered an invalid number of diskettes.  The number must be greater than 50 and not "
       "greater than 32767."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // Every case needs its own 50-slot database, because an earlier one may have been expanded.
    Open(50, {FixtureDisk("WORK", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT")}}})});
    prompter_.Typing(c.typed);
    if (*c.refusal != '\0') prompter_.Answering(Answer::kOk);
    bool emptied = false;
    // The callback has to run when the database is expanded and must not run when the entry is
    // empty or refused.
    const bool expanded = ExpandDatabase(session_, prompter_, [&] { emptied = true; });
    EXPECT_EQ(expanded, c.slots != 50);
    EXPECT_EQ(emptied, expanded);
    EXPECT_EQ(session_.database.slot_count, c.slots);
    ASSERT_EQ(prompter_.prompts()[0].kind, testing::Prompt::kInputBox);
    EXPECT_EQ(prompter_.prompts()[0].text,
              "Enter the total number of diskettes the expanded database should hold:");
    EXPECT_EQ(prompter_.prompts()[0].title, "Enter Expanded Database Size");
    EXPECT_EQ(prompter_.prompts()[0].default_text, "");
    const std::vector<testing::Prompt> boxes = prompter_.MessageBoxes();
    if (*c.refusal != '\0') {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.refusal);
      EXPECT_EQ(boxes[0].icon, Icon::kExclamation);
      EXPECT_EQ(prompter_.bells(), 1);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(prompter_.Message(), expanded ? "Database U.QBW expanded O.K." : "");
    if (!expanded) ExpectUnchanged();
  }
}

TEST_F(UtilityCommandsTest, ExpandOnAFullFileSystemLeavesTheDatabase) {
  OpenSample();
  prompter_.Typing("5000").Answering(Answer::kOk);
  {
    // 5000 slots need 10 + 5000 x 33 = 165010 bytes, far more than twice this small file.
    const testing::FileSizeLimit full(bytes_.size() * 2);
    EXPECT_FALSE(ExpandDatabase(session_, prompter_));
  }
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text,
            "Error creating expanded database.  Probable disk full.");
  EXPECT_EQ(session_.database.slot_count, 4);
  ExpectUnchanged();
}

TEST_F(UtilityCommandsTest, SortOrders) {
  // Names compare as text, so DISK10 comes before DISK2, and the deleted slot ends up as a
  // never-used one at the end. Free space follows the order of right-aligned text, where a blank
  // sorts before '-' and '-' before '1': "  3", " -1", " 12", "150". That puts -1 between 3 and
  // 12.
  const struct {
    SortKey key;
    std::vector<FixtureDisk> disks;
    std::vector<std::string> slots;  // afterwards
  } cases[] = {
      {SortKey::kName,
       {FixtureDisk("DISK2"), FixtureDisk("nullnullnul"), FixtureDisk("DISK10"), FixtureDisk("A")},
       {"A", "DISK10", "DISK2", "???????????", "???????????"}},
      {SortKey::kSpace,
       {FixtureDisk("TWELVE", 12), FixtureDisk("THREE", 3), FixtureDisk("HUGE", -1),
        FixtureDisk("MORE", 150)},
       {"THREE", "HUGE", "TWELVE", "MORE", "???????????"}},
      // Equal free spaces end where the quicksort leaves them, not by name.
      {SortKey::kSpace,
       {FixtureDisk("X1", 5), FixtureDisk("X2", 5), FixtureDisk("A", 1), FixtureDisk("X4", 5)},
       {"A", "X2", "X1", "X4", "???????????"}},
  };
  for (const auto& c : cases) {
    Open(5, c.disks);
    EXPECT_TRUE(SortDisks(session_, prompter_, c.key));
    EXPECT_EQ(SlotNames(), c.slots);
    EXPECT_EQ(prompter_.messages(),
              (std::vector<std::string>{"Sorting disk names.  Please stand by...",
                                        "Disk name sort complete."}));
    // Only the slot area changed.
    const std::string after = testing::ReadFileBytes(path_);
    // The first 10 bytes are the slot count and the two dead counters, which a sort has no reason
    // to touch.
    EXPECT_EQ(after.substr(0, 10), bytes_.substr(0, 10));
    // File positions start at 1 and substr offsets at 0, hence the minus 1. Five slots end after
    // 10 + 5 x 33 = 175 bytes, so the comparison starts at offset 175 and would also show bytes
    // added at the end.
    EXPECT_EQ(after.substr(DataAreaPosition(5) - 1), bytes_.substr(DataAreaPosition(5) - 1));
  }
}

TEST_F(UtilityCommandsTest, SortThatCannotWriteSaysSoAndLeavesTheDatabase) {
  OpenSample();
  prompter_.Answering(Answer::kOk);
  {
    const testing::WritesRefused refused(path_);
    // Confirms that the refusal took hold on the open file; otherwise the sort would not be tested
    // against a failing write.
    ASSERT_GT(refused.count(), 0u);
    EXPECT_FALSE(SortDisks(session_, prompter_, SortKey::kName));
  }
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text, "Unable to write the sorted disk names to database " +
                                                  path_ + ".  The database is unchanged.");
  // ExpectUnchanged looks at the file, so the order of the table in memory is checked separately.
  EXPECT_EQ(SlotNames(), (std::vector<std::string>{"WORK", "DISK2", "DISK10", "???????????"}));
  ExpectUnchanged();
}

}  // namespace
}  // namespace qb
