// The operations that write the database, failed or stopped (as a kill stops them) at each of
// their writes in turn: the file opens afterwards with every disk readable, the failure is
// reported, and a failure the file lets the operation undo leaves it as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/comment_saving.h"
#include "database/compress_database.h"
#include "database/convert_database.h"
#include "database/create_database.h"
#include "database/database_session.h"
#include "database/delete_disk.h"
#include "database/disk_block.h"
#include "database/every_disk_readable.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "platform/host/io_error.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::WriteFaults;

constexpr WriteFaults::Mode kModes[] = {WriteFaults::Mode::kFail, WriteFaults::Mode::kStop};

std::string Trace(WriteFaults::Mode mode, int n) {
  return std::string(mode == WriteFaults::Mode::kFail ? "failed" : "stopped") + " at write " +
         std::to_string(n);
}

class OperationWriteFaultsTest : public ::testing::Test {
 protected:
  // Two disks with comments, the file as it was before each run.
  void Reset() {
    ClearDatabase(session_.database);
    testing::WriteFileBytes(
        path_,
        testing::BuildDatabase(
            4,
            {FixtureDisk(
                 "WORK", 360,
                 {FixtureDirectory{
                     "\\", {FixtureFile("A.TXT", 0, 0, "ten bytes!"), FixtureFile("B.TXT")}}}),
             FixtureDisk("MORE", 12,
                         {FixtureDirectory{"\\SUB\\", {FixtureFile("C.TXT", 0, 0, "c")}}})},
            3, 4));
    session_.database_path = path_;
    session_.database_name = "OPS.QBW";
    prompter_ = testing::ScriptedPrompter();
    ASSERT_TRUE(OpenDatabase(session_, prompter_));
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("OPS.QBW");
  DatabaseSession session_;
  testing::ScriptedPrompter prompter_;
};

TEST_F(OperationWriteFaultsTest, SavingAComment) {
  const struct {
    const char* what;
    int record;
    const char* text;
  } cases[] = {{"appended", 1, "a new comment"},
               {"in place", 0, "short"},
               {"removed", 0, ""},
               {"longer", 0, "longer than ten bytes"}};
  for (const auto& c : cases) {
    for (const WriteFaults::Mode mode : kModes) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(c.what) + ", " + Trace(mode, n));
        Reset();
        const std::string before = testing::ReadFileBytes(path_);
        LoadedDisk disk = LoadDisk(session_.database, 1);
        bool reached = false;
        {
          const WriteFaults faults("OPS.QBW", n, mode);
          try {
            SaveCommentToDatabase(session_.database, 1, disk, c.record, c.text);
          } catch (const IoError&) {
            EXPECT_GE(faults.count(), n);  // no failure but the injected one
          }
          reached = faults.reached();
        }
        EXPECT_TRUE(testing::EveryDiskReadable(path_));
        if (reached && mode == WriteFaults::Mode::kFail) {
          EXPECT_EQ(testing::ReadFileBytes(path_), before);
        }
        if (!reached) {
          EXPECT_GT(n, 1);  // the operation wrote
          break;
        }
      }
    }
  }
}

TEST_F(OperationWriteFaultsTest, DeletingADisk) {
  for (const WriteFaults::Mode mode : kModes) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(Trace(mode, n));
      Reset();
      const std::string before = testing::ReadFileBytes(path_);
      prompter_.Answering(Answer::kYes);
      bool reached = false;
      bool deleted = false;
      {
        const WriteFaults faults("OPS.QBW", n, mode);
        deleted = DeleteDisk(session_, prompter_, 1);
        reached = faults.reached();
      }
      EXPECT_TRUE(testing::EveryDiskReadable(path_));
      if (reached) {
        EXPECT_FALSE(deleted);
        if (mode == WriteFaults::Mode::kFail) {
          EXPECT_EQ(testing::ReadFileBytes(path_), before);
        }
      }
      if (!reached) {
        EXPECT_GT(n, 1);  // the operation wrote
        break;
      }
    }
  }
}

// Conversion writes a new file and swaps names at the end: stopped or failed at any write, the
// old database is still there under its name (or, once the names are swapped, the new one),
// the failure is reported and no temporary file is left.
TEST_F(OperationWriteFaultsTest, ConvertingADatabase) {
  const std::string old_path = dir_.File("OLD.QBW");
  const std::string old_bytes = testing::BuildOldDatabase(
      3, {{"ONE", 5, {{"A.TXT", "note"}, {"B.TXT"}}}, {"TWO", 1, {{"C.TXT", "more"}}}});
  for (const WriteFaults::Mode mode : kModes) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(Trace(mode, n));
      RemoveFile(KeptCopyPath(old_path));
      testing::WriteFileBytes(old_path, old_bytes);
      bool reached = false;
      bool failed = false;
      {
        const WriteFaults faults(dir_.path().string(), n, mode);
        try {
          ConvertDatabase(old_path);
        } catch (const IoError&) {
          failed = true;
        }
        reached = faults.reached();
      }
      EXPECT_EQ(failed, reached);
      for (const std::string& name : dir_.Names()) {
        EXPECT_TRUE(name == "OLD.QBW" || name == "OLD.QBZ") << name << " left behind";
      }
      Database db;
      const ReadOutcome outcome = ReadDatabase(old_path, BinaryFile::Mode::kReadOnly, db);
      if (outcome == ReadOutcome::kEarlierFormat) {
        EXPECT_EQ(testing::ReadFileBytes(old_path), old_bytes);
      } else {
        EXPECT_TRUE(testing::EveryDiskReadable(old_path));
        EXPECT_EQ(testing::ReadFileBytes(KeptCopyPath(old_path)), old_bytes);
      }
      if (!reached) {
        EXPECT_GT(n, 1);  // the operation wrote
        break;
      }
    }
  }
}

// Make a Database writes the new file whole, then names it: failed or stopped at any write,
// the file of that name is either the old one or the whole new one, the failure is reported,
// and nothing is left beside it.
TEST_F(OperationWriteFaultsTest, MakingADatabase) {
  const std::string target = dir_.File("NEW.QBW");
  for (const WriteFaults::Mode mode : kModes) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(Trace(mode, n));
      testing::WriteFileBytes(target, "the user's old file");
      prompter_ = testing::ScriptedPrompter();
      prompter_.Answering(Answer::kOk);
      bool written = false;
      bool reached = false;
      {
        const WriteFaults faults(dir_.path().string(), n, mode);
        written = CreateDatabase(dir_.path().string(), 3, "NEW.QBW", prompter_);
        reached = faults.reached();
      }
      EXPECT_EQ(written, !reached);
      for (const std::string& name : dir_.Names()) {
        EXPECT_TRUE(name == "NEW.QBW" || name == "OPS.QBW") << name << " left behind";
      }
      if (!reached) {
        EXPECT_EQ(testing::ReadFileBytes(target).size(), 10u + 33 * 3);
        EXPECT_GT(n, 1);  // the operation wrote
        break;
      }
      // Whole, one or the other: the new file once named (only the folder's flush after the
      // naming can fail then), else the old one.
      const std::string bytes = testing::ReadFileBytes(target);
      EXPECT_TRUE(bytes == "the user's old file" || bytes.size() == 10u + 33 * 3) << bytes;
      EXPECT_EQ(prompter_.MessageBoxes().size(), 1u);
    }
  }
}

// Compress and Expand write a new file and rename it over the database: failed or stopped at
// any write before the rename, the database is byte for byte as it was, still open, and
// nothing is left beside it. Only the folder's flush after the rename comes later, and then
// the rewrite has happened and is reported so.
TEST_F(OperationWriteFaultsTest, CompressingAndExpanding) {
  for (const bool expand : {false, true}) {
    const std::string what = expand ? "expanding" : "compressing";
    auto run = [&] {
      prompter_.Typing("9").Answering(Answer::kOk);
      return expand ? ExpandDatabase(session_, prompter_) : CompressDatabase(session_, prompter_);
    };
    Reset();
    int total = 0;  // the calls of a run that nothing fails
    {
      const WriteFaults counting(dir_.path().string(), 0, WriteFaults::Mode::kFail);
      ASSERT_TRUE(run());
      total = counting.count();
    }
    ASSERT_GT(total, 3);  // the rewrite wrote, flushed and named the file
    for (const WriteFaults::Mode mode : kModes) {
      for (int n = 1; n <= total; ++n) {
        SCOPED_TRACE(what + ", " + Trace(mode, n));
        Reset();
        const std::string before = testing::ReadFileBytes(path_);
        bool done = false;
        {
          const WriteFaults faults(dir_.path().string(), n, mode);
          done = run();
          EXPECT_TRUE(faults.reached());
        }
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{"OPS.QBW"});
        EXPECT_TRUE(session_.database.file().is_open());
        EXPECT_TRUE(testing::EveryDiskReadable(path_));
        if (n < total) {
          EXPECT_FALSE(done);
          EXPECT_EQ(testing::ReadFileBytes(path_), before);
          EXPECT_EQ(prompter_.MessageBoxes().size(), 1u);
        } else {
          EXPECT_TRUE(done);
          EXPECT_EQ(session_.database.dead_file_records, 0);
          EXPECT_EQ(session_.database.slot_count, expand ? 9 : 4);
        }
      }
    }
  }
}

// The sort writes the slot area in one piece: failed at that write or its flush, the file is
// as it was; stopped there, it holds the old slot area or the new one, whole.
TEST_F(OperationWriteFaultsTest, SortingTheDisks) {
  for (const WriteFaults::Mode mode : kModes) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(Trace(mode, n));
      Reset();
      const std::string before = testing::ReadFileBytes(path_);
      prompter_.Answering(Answer::kOk);
      bool sorted = false;
      bool reached = false;
      {
        const WriteFaults faults("OPS.QBW", n, mode);
        sorted = SortDisks(session_, prompter_, SortKey::kName);
        reached = faults.reached();
      }
      EXPECT_EQ(sorted, !reached);
      EXPECT_TRUE(testing::EveryDiskReadable(path_));
      const std::string after = testing::ReadFileBytes(path_);
      if (reached && mode == WriteFaults::Mode::kFail) {
        EXPECT_EQ(after, before);
      }
      Database db;
      ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened);
      EXPECT_EQ(db.disks_in_use_count, 2);
      if (!reached) {
        EXPECT_EQ(db.disk(1).disk_name, "MORE       ");
        EXPECT_GT(n, 1);  // the sort wrote
        break;
      }
    }
  }
}

}  // namespace
}  // namespace qb
