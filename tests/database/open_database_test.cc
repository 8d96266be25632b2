/*
 * Tests opening and reading a database, from the two computed figures to whole files. Most cases
 * build the bytes with the fixture builders, write them to a temporary directory, open them
 * through a session and then inspect the in-memory database and the prompts. A failed open must
 * show one bell and one box and leave the session with no database at all, which the fixture's
 * helpers check. The same session and prompter serve several opens within a test, so leftovers
 * from an earlier open would show.
 */
#include "database/open_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "database/create_database.h"
#include "database/fixture_bytes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDisk;
using testing::ScriptedPrompter;
using testing::TempDir;

const std::string kOpenError = "Quillbox Database Error";

TEST(OpenDatabaseFigures, WastedSpacePercentage) {
  struct Case {
    int64_t data_area;
    int disks_in_use;
    int32_t dead_records, dead_bytes;
    int32_t expected;
  } cases[] = {
      {1000, 0, 10, 500, 0},            // no disk in use: 0 whatever the counters say
      {0, 3, 10, 500, 0},               // no data area
      {40, 1, 0, 1, 2},                 // 2.5 % to the even neighbour
      {200, 1, 0, 7, 4},                // 3.5 %
      {8, 1, 0, 1, 12},                 // 12.5 %
      {1000, 1, 2, 10, 5},              // 20 x 2 + 10 = 50 of 1000
      {100, 1, 214748365, 0, 4},        // 20 x that wraps to 4 in 32 bits
      {1, 1, 0, INT32_MAX, INT32_MAX},  // beyond int32: held at its end
      {1, 1, 0, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    const int16_t slots = 7;
    // The function takes the whole file length, so the header and the seven slots are added to the
    // wanted data area: 241 bytes plus c.data_area.
    const int64_t length = 10 + 33 * slots + c.data_area;
    EXPECT_EQ(WastedSpacePercentage(length, slots, static_cast<int16_t>(c.disks_in_use),
                                    c.dead_records, c.dead_bytes),
              c.expected)
        << c.data_area << " " << c.dead_records << " " << c.dead_bytes;
  }
}

// Lengths are divided by 1024 with halves to even: 2560 is 2.5 and gives 2, 3584 is 3.5 and gives
// 4. Very small files still show 2, as 340 and 0 bytes do. 40,000,000 is 39062.5 and gives 39062.
TEST(OpenDatabaseFigures, SizeInK) {
  struct Case {
    int64_t length;
    int expected;
  } cases[] = {{1660, 2},
               {340, 2},
               {0, 2},
               {1536, 2},
               {2560, 2},
               {3584, 4},
               {10240, 10},
               {32767 * 1024LL, 32767},
               {33553920, 32768},  // 32767.5 K: halves to even, past the 16-bit range
               {40'000'000, 39062},
               {3LL << 30, 3 << 20}};
  for (const Case& c : cases) EXPECT_EQ(SizeInK(c.length), c.expected) << c.length;
}

class OpenDatabaseTest : public ::testing::Test {
 protected:
  // Writes `bytes` as DISKS.QBW and opens it through the session.
  bool Open(const std::string& bytes) {
    testing::WriteFileBytes(path_, bytes);
    session_.database_path = path_;
    session_.database_name = "DISKS.QBW";
    return OpenDatabase(session_, prompter_);
  }

  // The state after a failed open or SetNoDatabase: names cleared, file closed, every figure zero
  // and the busy indication off.
  void ExpectNoDatabase() {
    EXPECT_EQ(session_.database_name, "");
    EXPECT_EQ(session_.database_path, "");
    const Database& db = session_.database;
    EXPECT_FALSE(db.file().is_open());
    EXPECT_EQ(db.slot_count, 0);
    EXPECT_EQ(db.disks_in_use_count, 0);
    EXPECT_EQ(db.display_count, 0);
    EXPECT_EQ(db.total_file_records, 0);
    EXPECT_EQ(db.size_in_k, 0);
    EXPECT_EQ(db.wasted_space_percentage, 0);
    EXPECT_FALSE(prompter_.busy());
  }

  // Expects exactly two prompts since the prompter was created, the bell before the box, so a test
  // that calls this must not have caused others. The ASSERT leaves only this helper: when the
  // count is wrong, the checks below are skipped but the calling test goes on.
  void ExpectOpenError() {
    ASSERT_EQ(prompter_.prompts().size(), 2u);
    EXPECT_EQ(prompter_.prompts()[0].kind, testing::Prompt::kBell);
    const testing::Prompt& box = prompter_.prompts()[1];
    EXPECT_EQ(box.text, "Error opening or reading database " + path_ +
                            ".\r\n\r\nPlease select a different database for use.");
    EXPECT_EQ(box.title, kOpenError);
    EXPECT_EQ(box.buttons, Buttons::kOk);
    EXPECT_EQ(box.icon, Icon::kExclamation);
    ExpectNoDatabase();
  }

  TempDir dir_;
  // Initialised from dir_, so it must stay declared after it.
  std::string path_ = dir_.File("disks.qbw");
  DatabaseSession session_;
  ScriptedPrompter prompter_;
};

TEST_F(OpenDatabaseTest, ReadsSlotsOrdersAndFigures) {
  FixtureDisk games{
      "GAMES", 360, {{"\\", {{"A.EXE"}, {"B.TXT", 0, 0, "note"}}}, {"\\SAVE\\", {{"S1"}}}}};
  FixtureDisk deleted{testing::kDeleted};
  FixtureDisk empty{"EMPTY", 1457};
  FixtureDisk work{"WORK", 12345, {{"\\", {{"X"}}}}};
  // Five descriptions for six slots: the {} in slot 4 and the builder's filler in slot 6 are both
  // never used. With the deleted slot 2, that leaves 1, 3 and 5 in use. EMPTY counts as in use
  // although it has no files.
  const std::string bytes = BuildDatabase(6, {games, deleted, empty, {}, work}, 2, 10);
  ASSERT_TRUE(Open(bytes));
  EXPECT_TRUE(prompter_.prompts().empty());
  EXPECT_FALSE(prompter_.busy());
  const Database& db = session_.database;
  EXPECT_TRUE(db.file().is_open());
  EXPECT_EQ(db.slot_count, 6);
  EXPECT_EQ(db.dead_file_records, 2);
  EXPECT_EQ(db.dead_bytes, 10);
  ASSERT_EQ(db.disks.size(), 6u);
  EXPECT_EQ(db.disk(1).disk_name, "GAMES      ");
  EXPECT_EQ(db.disk(1).file_record_count, 3);
  EXPECT_EQ(db.disk(1).directory_count, 2);
  EXPECT_EQ(db.disk(1).data_position, 10 + 33 * 6 + 1);
  EXPECT_EQ(db.disks_in_use_count, 3);
  EXPECT_EQ(db.in_use_order, (std::vector<int16_t>{1, 3, 5}));
  EXPECT_EQ(db.display_order, db.in_use_order);
  EXPECT_EQ(db.display_count, 3);
  EXPECT_EQ(db.total_file_records, 4);
  // The blocks take 75 and 25 bytes and the one comment 6, so the area is 106. The waste is 20 x 2
  // + 10 = 50, which is 47.2 percent and rounds to 47.
  const int64_t data_area = static_cast<int64_t>(bytes.size()) - 10 - 33 * 6;
  EXPECT_EQ(db.wasted_space_percentage, static_cast<int>(50.0 / data_area * 100 + 0.5));
  EXPECT_EQ(db.size_in_k, 2);
  EXPECT_EQ(session_.database_name, "DISKS.QBW");
}

TEST_F(OpenDatabaseTest, NewDatabasesShowTwoK) {
  // 50 slots make 1660 bytes and 10 make 340; both must show as 2.
  for (int slots : {50, 10}) {
    ASSERT_TRUE(
        CreateDatabase(dir_.path().string(), static_cast<int16_t>(slots), "NEW.QBW", prompter_));
    const std::string bytes = testing::ReadFileBytes(dir_.File("NEW.QBW"));
    EXPECT_EQ(bytes.size(), 10u + 33u * slots);
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(session_.database.size_in_k, 2) << slots;
    EXPECT_EQ(session_.database.wasted_space_percentage, 0);
    EXPECT_EQ(session_.database.disks_in_use_count, 0);
  }
  EXPECT_EQ(session_.database.slot_count, 10);
}

TEST_F(OpenDatabaseTest, MissingFileReportsAndLeavesNoDatabase) {
  session_.database_path = path_;
  session_.database_name = "DISKS.QBW";
  prompter_.Answering(Answer::kOk);
  EXPECT_FALSE(OpenDatabase(session_, prompter_));
  ExpectOpenError();
}

// A host path in UTF-8 is named in the code page the screen shows.
TEST_F(OpenDatabaseTest, TheMessageShowsAHostPathInTheCodePage) {
  // The two UTF-8 bytes C3 A9 are one accented letter, which the message must show as the single
  // byte 82.
  session_.database_path = dir_.File("caf\xC3\xA9.qbw");
  prompter_.Answering(Answer::kOk);
  EXPECT_FALSE(OpenDatabase(session_, prompter_));
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text.find("Error opening or reading database " +
                                                  dir_.path().string() + "/caf\x82.qbw."),
            0u);
}

TEST_F(OpenDatabaseTest, ReopeningAfterAFailureStartsClean) {
  // A good open comes first so that the failure has an open file, names and figures to clear. The
  // answer is queued only afterwards, as the first open asks nothing.
  ASSERT_TRUE(Open(BuildDatabase(3, {{"A", 1, {{"\\", {{"F"}}}}}})));
  prompter_.Answering(Answer::kOk);
  EXPECT_FALSE(Open(""));
  ExpectOpenError();
}

// Files that break the layout's rules: the open error, never a crash or a huge allocation.
TEST_F(OpenDatabaseTest, DamagedFilesGiveTheOpenError) {
  // 121 bytes: 76 of header and slots, then a 45-byte block at position 77. Each case below breaks
  // one thing in it.
  const std::string good = BuildDatabase(2, {{"A", 1, {{"\\", {{"F1"}, {"F2"}}}}}});
  // The 0-based offset of slot 1. Within a slot the file count is at 23, the directory count at 27
  // and the data position at 29.
  const size_t slot1 = 10;
  // Patches a new copy of the good file each time, so damage from one case does not carry over
  // into the next.
  auto with = [&](auto change) {
    testing::Bytes b;
    b.Raw(good);
    change(b);
    return b.str();
  };
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"short header", good.substr(0, 7)},
      {"no slots", with([](testing::Bytes& b) { b.PatchI16(0, 0); })},
      {"negative slot count", with([](testing::Bytes& b) { b.PatchI16(0, -5); })},
      {"slots past the end", with([](testing::Bytes& b) { b.PatchI16(0, 32767); })},
      {"truncated block", good.substr(0, good.size() - 3)},
      {"negative file count", with([&](testing::Bytes& b) { b.PatchI32(slot1 + 23, -1); })},
      {"huge file count", with([&](testing::Bytes& b) { b.PatchI32(slot1 + 23, INT32_MAX); })},
      {"negative directory count", with([&](testing::Bytes& b) { b.PatchI16(slot1 + 27, -1); })},
      {"files without directories", with([&](testing::Bytes& b) { b.PatchI16(slot1 + 27, 0); })},
      {"position past the end", with([&](testing::Bytes& b) { b.PatchI32(slot1 + 29, 1 << 30); })},
      {"position in the slots", with([&](testing::Bytes& b) { b.PatchI32(slot1 + 29, 12); })},
      {"negative position", with([&](testing::Bytes& b) { b.PatchI32(slot1 + 29, -1); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new prompter for each case, because ExpectOpenError counts every prompt recorded so far.
    prompter_ = ScriptedPrompter();
    prompter_.Answering(Answer::kOk);
    EXPECT_FALSE(Open(c.bytes));
    ExpectOpenError();
  }
}

TEST_F(OpenDatabaseTest, ADirectoryIsNotADatabase) {
  session_.database_path = dir_.path().string();
  prompter_.Answering(Answer::kOk);
  EXPECT_FALSE(OpenDatabase(session_, prompter_));
  // ExpectOpenError is not used here because it expects path_ in the message, and this test opens
  // the directory itself.
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text,
            "Error opening or reading database " + dir_.path().string() +
                ".\r\n\r\nPlease select a different database for use.");
}

// A valid current-format file of 32 MB or more opens normally (no conversion question) and
// shows its true size.
TEST_F(OpenDatabaseTest, LargeCurrentFormatDatabaseOpens) {
  const int64_t block_at = 40'000'000;
  std::string head = BuildDatabase(2, {{"BIG", 5, {{"\\", {{"F"}}}}}});
  // The block must be copied out before head is cut down to the header and the two slots.
  const std::string block = head.substr(10 + 66);
  head.resize(10 + 66);
  testing::Bytes b;
  b.Raw(head);
  b.PatchI32(10 + 29, block_at);
  testing::WriteFileBytes(path_, b.str());
  // Sparse up to the block, which ends the file.
  ASSERT_EQ(truncate(path_.c_str(), block_at - 1), 0);
  {
    FILE* f = fopen(path_.c_str(), "ab");
    ASSERT_NE(f, nullptr);
    fwrite(block.data(), 1, block.size(), f);
    fclose(f);
  }
  session_.database_path = path_;
  ASSERT_TRUE(OpenDatabase(session_, prompter_));
  EXPECT_TRUE(prompter_.prompts().empty());
  // The 25-byte block makes the length 39,999,999 + 25 = 40,000,024, just over 39062.5 K, so it
  // rounds up.
  EXPECT_EQ(session_.database.size_in_k, 39063);
  EXPECT_EQ(session_.database.total_file_records, 1);
}

// Reopening overwrites the lists in place: nothing of a larger database, or of a record a
// caller changed in memory, survives.
TEST_F(OpenDatabaseTest, ReopeningOverwritesEverySlot) {
  ASSERT_TRUE(Open(BuildDatabase(5, {{"BIG1"}, {"BIG2"}, {"BIG3", 7, {{"\\", {{"F"}}}}}})));
  // A change made only in memory, which the next open must not keep.
  session_.database.disk(1).disk_name = "X";
  ASSERT_TRUE(Open(BuildDatabase(2, {{testing::kDeleted}, {"SMALL", 3}})));
  const Database& db = session_.database;
  ASSERT_EQ(db.disks.size(), 2u);
  EXPECT_EQ(db.disk(1).disk_name, testing::kDeleted);
  EXPECT_EQ(db.disk(2).disk_name, "SMALL      ");
  // The file is only 76 bytes long: a disk in use without files may point just past the end and
  // still open.
  EXPECT_EQ(db.disk(2).data_position, 10 + 66 + 1);
  EXPECT_EQ(db.in_use_order, (std::vector<int16_t>{2}));
  EXPECT_EQ(db.total_file_records, 0);
  prompter_.Answering(Answer::kOk);
  // Six bytes are fewer than the 10-byte header, so this open fails, and the slots of the previous
  // database must go too.
  EXPECT_FALSE(Open("broken"));
  EXPECT_TRUE(session_.database.disks.empty());
}

TEST_F(OpenDatabaseTest, SetNoDatabaseKeepsTheDirectories) {
  ASSERT_TRUE(Open(BuildDatabase(1, {})));
  session_.database_directory = "/x";
  session_.make_directory = "/y";
  SetNoDatabase(session_);
  ExpectNoDatabase();
  EXPECT_EQ(session_.database_directory, "/x");
  EXPECT_EQ(session_.make_directory, "/y");
}

TEST_F(OpenDatabaseTest, ReadOnlyReadingForInspection) {
  testing::WriteFileBytes(path_, BuildDatabase(2, {{"A", 1}}));
  // Reads without a session or prompter, so a failure comes back only as the outcome. Reusing db
  // shows that the failed second read also closes the file left open by the first.
  Database db;
  EXPECT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened);
  EXPECT_EQ(db.disks_in_use_count, 1);
  EXPECT_EQ(ReadDatabase(dir_.File("none.qbw"), BinaryFile::Mode::kReadOnly, db),
            ReadOutcome::kUnreadable);
  EXPECT_FALSE(db.file().is_open());
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

TEST(OpenDatabaseNames, TheFileIsFoundWhateverTheCaseOfItsName) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir.File("Disks.QBW"), testing::BuildDatabase(3, {{"A", 1}}));
  DatabaseSession session;
  // The path differs in case from the file on disk. The open must find the file without writing
  // the name it found back into the session.
  session.database_path = dir.File("DISKS.qbw");
  testing::ScriptedPrompter prompter;
  ASSERT_TRUE(OpenDatabase(session, prompter));
  EXPECT_EQ(session.database_path, dir.File("DISKS.qbw"));  // kept as configured
  EXPECT_EQ(session.database.disks_in_use_count, 1);
}

}  // namespace
}  // namespace qb
