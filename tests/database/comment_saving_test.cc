#include "database/comment_saving.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "database/database_edit.h"
#include "database/database_session.h"
#include "database/disk_block.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

// A database with one disk of three files: without comment, with a 10-byte and a 4-byte one.
class CommentSavingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearDatabase(db());
    path_ = dir_.File("C.QBW");
    testing::WriteFileBytes(
        path_,
        BuildDatabase(5, {FixtureDisk("WORK", 360,
                                      {FixtureDirectory{"\\",
                                                        {FixtureFile("A.TXT"),
                                                         FixtureFile("B.TXT", 0, 0, "ten bytes!"),
                                                         FixtureFile("C.TXT", 0, 0, "four")}}})}));
    session_.database_path = path_;
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
    disk_ = LoadDisk(db(), 1);
  }
  Database& db() { return session_.database; }
  // The comment of record r as a fresh open of the file reads it.
  std::string StoredComment(int r) {
    DatabaseSession fresh;
    fresh.database_path = path_;
    EXPECT_TRUE(OpenDatabase(fresh, prompter_));
    return ReadComment(fresh.database, LoadDisk(fresh.database, 1).files[r].comment_position);
  }

  testing::TempDir dir_;
  std::string path_;
  DatabaseSession session_;
  testing::ScriptedPrompter prompter_;
  LoadedDisk disk_;
};

TEST_F(CommentSavingTest, DeadBytesFollowTheLengths) {
  const struct {
    int record;
    const char* text;
    int dead_added;
    bool appended;
  } cases[] = {
      {0, "new comment", 0, true},  // a file without one: appended, nothing dead
      {1, "abcd", 6, false},        // shorter: in place
      {2, "0123456789", 4, true},   // longer: appended, the old text dead
      {1, "TEN BYTES!", 0, false},  // same length: in place
  };
  for (const auto& c : cases) {
    SetUp();
    const int32_t dead_before = db().dead_bytes;
    const int32_t position_before = disk_.files[c.record].comment_position;
    const int64_t length_before = db().file().Length();
    ASSERT_TRUE(SaveCommentToDatabase(db(), 1, disk_, c.record, c.text));
    EXPECT_EQ(db().dead_bytes - dead_before, c.dead_added) << c.text;
    EXPECT_EQ(StoredComment(c.record), c.text);
    if (c.appended) {
      EXPECT_EQ(disk_.files[c.record].comment_position, length_before + 1) << c.text;
    } else {
      EXPECT_EQ(disk_.files[c.record].comment_position, position_before) << c.text;
      EXPECT_EQ(db().file().Length(), length_before) << c.text;
    }
    DatabaseSession fresh;
    fresh.database_path = path_;
    ASSERT_TRUE(OpenDatabase(fresh, prompter_));
    EXPECT_EQ(fresh.database.dead_bytes, db().dead_bytes);
  }
}

TEST_F(CommentSavingTest, DeadBytesAtTheirLimitWrap) {
  // As a damaged header may give it: the counter wraps as its other writers make it wrap.
  const struct {
    int record;
    const char* text;
    int32_t dead_after;
  } cases[] = {
      {1, "abcd", INT32_MIN + 5},        // 6 more
      {1, "", INT32_MIN + 9},            // 10 more
      {2, "0123456789", INT32_MIN + 3},  // 4 more
  };
  for (const auto& c : cases) {
    SetUp();
    db().dead_bytes = INT32_MAX;
    ASSERT_TRUE(SaveCommentToDatabase(db(), 1, disk_, c.record, c.text));
    EXPECT_EQ(db().dead_bytes, c.dead_after) << c.text;
    EXPECT_EQ(StoredComment(c.record), c.text);
  }
}

TEST_F(CommentSavingTest, EmptyTextRemovesTheComment) {
  ASSERT_TRUE(SaveCommentToDatabase(db(), 1, disk_, 1, ""));
  EXPECT_EQ(db().dead_bytes, 10);
  EXPECT_EQ(disk_.files[1].comment_position, 0);
  EXPECT_EQ(StoredComment(1), "");
}

TEST_F(CommentSavingTest, NothingToWriteWhenBothAreEmpty) {
  const std::string before = testing::ReadFileBytes(path_);
  EXPECT_FALSE(SaveCommentToDatabase(db(), 1, disk_, 0, ""));
  ClearDatabase(db());
  EXPECT_EQ(testing::ReadFileBytes(path_), before);
}

// The old length is that of the comment stored now: a text saved onto a file whose comment
// was removed is appended, never written over the removed record and what follows it.
TEST_F(CommentSavingTest, TheStoredCommentDecidesWhereTheTextGoes) {
  ASSERT_TRUE(SaveCommentToDatabase(db(), 1, disk_, 2, ""));
  const int64_t length = db().file().Length();
  ASSERT_TRUE(SaveCommentToDatabase(db(), 1, disk_, 2, "four"));
  EXPECT_EQ(disk_.files[2].comment_position, length + 1);
  EXPECT_EQ(StoredComment(1), "ten bytes!");
  EXPECT_EQ(StoredComment(2), "four");
}

// A save that cannot be written leaves the file, the dead bytes and the caller's block as they
// were, and says so.
TEST_F(CommentSavingTest, AFailedSaveChangesNothing) {
  const struct {
    const char* what;
    int record;
    const char* text;
    bool refuse_all;  // else only growing the file fails
  } cases[] = {
      {"appended", 2, "0123456789", false},
      {"written in place", 1, "abcd", true},
      {"removed", 1, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string before = testing::ReadFileBytes(path_);
    const LoadedDisk disk_before = disk_;
    const int32_t dead_before = db().dead_bytes;
    {
      std::optional<testing::FileSizeLimit> limit;
      std::optional<testing::WritesRefused> refused;
      if (c.refuse_all) {
        refused.emplace(path_);
      } else {
        limit.emplace(before.size());
      }
      EXPECT_THROW(SaveCommentToDatabase(db(), 1, disk_, c.record, c.text), IoError);
    }
    EXPECT_EQ(testing::ReadFileBytes(path_), before);
    EXPECT_EQ(db().dead_bytes, dead_before);
    EXPECT_EQ(disk_.files[c.record].comment_position, disk_before.files[c.record].comment_position);
  }
}

// A damaged file whose comment position lies inside a block, another disk's or the disk's own:
// the text is appended, never written over the block.
TEST(CommentSavingInADamagedFileTest, ACommentPointingIntoABlockIsAppended) {
  for (const int target : {2, 1}) {
    SCOPED_TRACE("into the block of disk " + std::to_string(target));
    testing::TempDir dir;
    DatabaseSession session;
    session.database_path = dir.File("D.QBW");
    testing::WriteFileBytes(
        session.database_path,
        BuildDatabase(
            3, {FixtureDisk("ONE", 1,
                            {FixtureDirectory{"\\", {FixtureFile("A.TXT"), FixtureFile("B.TXT")}}}),
                FixtureDisk("TWO", 1,
                            {FixtureDirectory{"\\",
                                              {FixtureFile("C.TXT"), FixtureFile("D.TXT"),
                                               FixtureFile("E.TXT")}}})}));
    testing::ScriptedPrompter prompter;
    ASSERT_TRUE(OpenDatabase(session, prompter));
    Database& db = session.database;
    LoadedDisk one = LoadDisk(db, 1);
    // The block's first int16 (its entry count) reads as a comment's length.
    one.files[0].comment_position = db.disk(target).data_position;
    {
      DatabaseEdit edit(db);
      edit.WriteDiskBlock(1, one);
      edit.Commit();
    }
    ASSERT_GE(ReadComment(db, one.files[0].comment_position).size(), 2u);
    const std::vector<uint8_t> two = db.file().ReadAt(db.disk(2).data_position, 4 + 1 + 3 * 20);
    const int64_t length = db.file().Length();

    ASSERT_TRUE(SaveCommentToDatabase(db, 1, one, 0, "ab"));
    EXPECT_EQ(one.files[0].comment_position, length + 1);
    EXPECT_EQ(db.file().ReadAt(db.disk(2).data_position, two.size()), two);
    EXPECT_EQ(LoadDisk(db, 1).files[1].file_name.view(), "B.TXT       ");
    EXPECT_EQ(ReadComment(db, LoadDisk(db, 1).files[0].comment_position), "ab");
  }
}

}  // namespace
}  // namespace qb
