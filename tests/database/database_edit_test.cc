#include "database/database_edit.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/disk_block.h"
#include "database/every_disk_readable.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "support/failing_writes.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::Bytes;
using testing::FixtureDisk;

std::vector<FixtureDisk> SampleDisks() {
  return {{"GAMES",
           360,
           {{"\\", {{"A.EXE", 0x1667, 5}, {"B.TXT", 0x1667, 6, "first note"}}},
            {"\\SAVE\\", {{"S1.SAV"}, {"S2.SAV", 0, 0, "x"}}}}},
          {"EMPTY", 1}};
}

// Everything an edit may change: the file's bytes, the disk table and the counters.
struct State {
  std::string file;
  std::string table;
  int32_t dead_file_records = 0;
  int32_t dead_bytes = 0;
  bool operator==(const State&) const = default;
};

// The steps of one change, as the operations that change the database make them. A step may
// leave what later steps need in `Scratch`.
struct Scratch {
  LoadedDisk block;  // disk 1's block as loaded
  int32_t position = 0;
};
using Step = std::function<void(DatabaseEdit&, Database&, Scratch&)>;
struct Change {
  const char* what;
  std::vector<Step> steps;
};

LoadedDisk NewBlock() {
  LoadedDisk block;
  block.directories.push_back(MakeDirectoryHeader(2, "\\NEW\\"));
  block.files.resize(2);
  block.files[0].file_name = "N1.TXT";
  block.files[1].file_name = "N2.TXT";
  return block;
}

DiskRecord RecordOf(const LoadedDisk& block, const char* name, int32_t position) {
  DiskRecord record;
  record.disk_name = name;
  record.free_space = 99;
  record.file_record_count = static_cast<int32_t>(block.files.size());
  record.directory_count = static_cast<int16_t>(block.directories.size());
  record.data_position = position;
  return record;
}

std::vector<Change> Changes() {
  return {
      {"add a disk",
       {[](DatabaseEdit& e, Database&, Scratch& s) { s.position = e.AppendDiskBlock(NewBlock()); },
        [](DatabaseEdit& e, Database&, Scratch& s) {
          e.WriteSlot(3, RecordOf(NewBlock(), "NEW", s.position));
        }}},
      {"update a disk",
       {[](DatabaseEdit& e, Database&, Scratch& s) { s.position = e.AppendDiskBlock(NewBlock()); },
        [](DatabaseEdit& e, Database&, Scratch& s) {
          e.WriteSlot(1, RecordOf(NewBlock(), "GAMES", s.position));
        },
        [](DatabaseEdit& e, Database&, Scratch& s) {
          e.RaiseDeadCounters(4, s.block.HeaderBytes());
        }}},
      {"save a longer comment",
       {[](DatabaseEdit& e, Database&, Scratch& s) {
          s.block.files[1].comment_position = e.AppendComment("a longer note than before");
        },
        [](DatabaseEdit& e, Database&, Scratch& s) { e.WriteDiskBlock(1, s.block); },
        [](DatabaseEdit& e, Database&, Scratch&) { e.RaiseDeadCounters(0, 10); }}},
      {"save a shorter comment",
       {[](DatabaseEdit& e, Database&, Scratch& s) {
          e.OverwriteComment(s.block.files[1].comment_position, "short");
        },
        [](DatabaseEdit& e, Database&, Scratch& s) { e.WriteDiskBlock(1, s.block); },
        [](DatabaseEdit& e, Database&, Scratch&) { e.RaiseDeadCounters(0, 5); }}},
      {"remove a comment",
       {[](DatabaseEdit& e, Database&, Scratch& s) {
          s.block.files[1].comment_position = 0;
          e.WriteDiskBlock(1, s.block);
        },
        [](DatabaseEdit& e, Database&, Scratch&) { e.RaiseDeadCounters(0, 10); }}},
      {"delete a disk",
       {[](DatabaseEdit& e, Database&, Scratch& s) {
          e.RaiseDeadCounters(4, s.block.HeaderBytes() + 11);
        },
        [](DatabaseEdit& e, Database&, Scratch&) {
          DiskRecord freed;
          freed.disk_name = kDeletedMarker;
          e.WriteSlot(1, freed);
        }}},
      {"delete a file from its diskette",
       {[](DatabaseEdit& e, Database&, Scratch& s) {
          s.block.files.erase(s.block.files.begin());
          --s.block.directories[0].entry_count;
          s.position = e.AppendDiskBlock(s.block);
        },
        [](DatabaseEdit& e, Database& db, Scratch& s) {
          DiskRecord record = db.disk(1);
          --record.file_record_count;
          record.data_position = s.position;
          e.WriteSlot(1, record);
        },
        [](DatabaseEdit& e, Database&, Scratch& s) {
          e.RaiseDeadCounters(4, s.block.HeaderBytes());
        }}},
  };
}

class DatabaseEditTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(BuildDatabase(4, SampleDisks(), 5, 7)); }
  void Open(const std::string& bytes) {
    ClearDatabase(db_);
    testing::WriteFileBytes(path_, bytes);
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
    scratch_ = Scratch{LoadDisk(db_, 1)};
  }
  State Now() const {
    return {testing::ReadFileBytes(path_),
            std::string(reinterpret_cast<const char*>(db_.disks.begin()),
                        db_.disks.size() * sizeof(DiskRecord)),
            db_.dead_file_records, db_.dead_bytes};
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("EDIT.QBW");
  Database db_;
  Scratch scratch_;
};

TEST_F(DatabaseEditTest, CommitKeepsEveryStep) {
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.what);
    SetUp();
    const State before = Now();
    {
      DatabaseEdit edit(db_);
      for (const Step& step : change.steps) step(edit, db_, scratch_);
      edit.Commit();
    }
    const State after = Now();
    EXPECT_NE(after.file, before.file);
    // What the file now holds is what memory says: a fresh open reads the same.
    Database fresh;
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, fresh), ReadOutcome::kOpened);
    EXPECT_EQ(std::memcmp(fresh.disks.begin(), db_.disks.begin(), 4 * sizeof(DiskRecord)), 0);
    EXPECT_EQ(fresh.dead_file_records, after.dead_file_records);
    EXPECT_EQ(fresh.dead_bytes, after.dead_bytes);
    for (int slot : fresh.in_use_order) EXPECT_NO_THROW(LoadDisk(fresh, slot)) << slot;
  }
}

// The calls each change makes ('w' write, 's' sync, 't' truncation): appended bytes reach the
// disk before the record that points to them, the change before the counters that count it,
// and all of it before Commit returns; an undo flushes the records it put back before it cuts
// off the bytes they pointed to.
TEST_F(DatabaseEditTest, FlushesKeepTheOrderOfTheWrites) {
  const std::vector<std::string> committed = {"wsws", "wswswws", "wswsws", "wwsws",
                                              "wsws", "wwws",    "wswswws"};
  const std::vector<Change> changes = Changes();
  ASSERT_EQ(changes.size(), committed.size());
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(changes[i].what);
    SetUp();
    const testing::WriteFaults log("EDIT.QBW", 0, testing::WriteFaults::Mode::kFail);
    DatabaseEdit edit(db_);
    for (const Step& step : changes[i].steps) step(edit, db_, scratch_);
    edit.Commit();
    EXPECT_EQ(log.calls(), committed[i]);
  }
  SetUp();
  const testing::WriteFaults log("EDIT.QBW", 0, testing::WriteFaults::Mode::kFail);
  DatabaseEdit edit(db_);
  for (const Step& step : changes[1].steps) step(edit, db_, scratch_);
  EXPECT_TRUE(edit.Rollback());
  EXPECT_EQ(log.calls(),
            "wswsww"
            "wwws"
            "t");
}

// A write refused at any step: the memory is as before at once, the file once the edit
// ends, and nothing more can be written or committed through the edit.
TEST_F(DatabaseEditTest, AFailedWriteAtEachStepLeavesEverythingAsItWas) {
  for (const Change& change : Changes()) {
    for (size_t failing = 0; failing < change.steps.size(); ++failing) {
      SCOPED_TRACE(std::string(change.what) + ", step " + std::to_string(failing + 1));
      SetUp();
      const State before = Now();
      {
        DatabaseEdit edit(db_);
        for (size_t i = 0; i < failing; ++i) change.steps[i](edit, db_, scratch_);
        testing::WritesRefused refused(path_);
        ASSERT_EQ(refused.count(), 1u);
        EXPECT_THROW(change.steps[failing](edit, db_, scratch_), IoError);
        State now = Now();
        now.file = before.file;  // the file is put back below, once it takes writes again
        EXPECT_EQ(now, before);
        refused.Lift();
        EXPECT_THROW(edit.AppendComment("late"), IoError);
        EXPECT_THROW(edit.Commit(), IoError);
      }
      EXPECT_EQ(Now(), before);
    }
  }
}

// With a file that takes the old bytes back, the undo is complete as soon as the write fails:
// the slot and counters written before it are restored and the part of the append that got
// in is cut off.
TEST_F(DatabaseEditTest, AFailedAppendIsUndoneAtOnce) {
  const State before = Now();
  DatabaseEdit edit(db_);
  edit.RaiseDeadCounters(1, 2);
  DiskRecord record = db_.disk(2);
  record.free_space = 7;
  edit.WriteSlot(2, record);
  {
    const testing::FileSizeLimit limit(before.file.size() + 10);
    EXPECT_THROW(edit.Append(std::vector<uint8_t>(100, 'x')), IoError);
  }
  EXPECT_EQ(Now(), before);
  EXPECT_TRUE(edit.Rollback());
}

// Stopped at any write, the undo's own included, as a kill stops it: the file left behind
// opens with every disk readable. And with a second fault at any write of the undo, the file
// reads back between the two faults, and the retry at the end of the edit puts it back.
TEST_F(DatabaseEditTest, AKillOrASecondFaultAtAnyWriteLeavesEveryDiskReadable) {
  for (const Change& change : Changes()) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(std::string(change.what) + ", stopped at write " + std::to_string(n));
      SetUp();
      const testing::WriteFaults stop("EDIT.QBW", n, testing::WriteFaults::Mode::kStop);
      try {
        DatabaseEdit edit(db_);
        for (const Step& step : change.steps) step(edit, db_, scratch_);
        edit.Commit();
      } catch (const IoError&) {
      }
      EXPECT_TRUE(testing::EveryDiskReadable(path_));
      if (!stop.reached()) break;
    }
    for (int n = 1;; ++n) {
      bool reached = false;
      for (int m = n + 1;; ++m) {
        SCOPED_TRACE(std::string(change.what) + ", writes " + std::to_string(n) + " and " +
                     std::to_string(m) + " fail");
        SetUp();
        const State before = Now();
        {
          const testing::WriteFaults faults("EDIT.QBW", n, testing::WriteFaults::Mode::kFail, m);
          DatabaseEdit edit(db_);
          bool failed = false;
          try {
            for (const Step& step : change.steps) step(edit, db_, scratch_);
          } catch (const IoError&) {
            failed = true;
          }
          reached = faults.count() >= n;
          if (failed) {
            EXPECT_TRUE(testing::EveryDiskReadable(path_));
          }
          if (!failed || faults.count() < m) break;
        }
        EXPECT_EQ(Now(), before);
      }
      if (!reached) break;
    }
  }
}

TEST_F(DatabaseEditTest, RollbackAndTheEndOfAnUncommittedEditUndoEverything) {
  for (const bool explicitly : {true, false}) {
    for (const Change& change : Changes()) {
      SCOPED_TRACE(std::string(change.what) + (explicitly ? ", Rollback" : ", destructor"));
      SetUp();
      const State before = Now();
      {
        DatabaseEdit edit(db_);
        for (const Step& step : change.steps) step(edit, db_, scratch_);
        if (explicitly) {
          EXPECT_TRUE(edit.Rollback());
          EXPECT_EQ(Now(), before);
          EXPECT_THROW(edit.AppendComment("late"), IoError);
        }
      }
      EXPECT_EQ(Now(), before);
    }
  }
}

// The file refuses even its old bytes: memory is restored, the edit can never be committed,
// and the undo is tried again until the file takes it.
TEST_F(DatabaseEditTest, AnUndoTheFileRefusesIsTriedAgain) {
  const State before = Now();
  const Change update = Changes()[1];
  {
    DatabaseEdit edit(db_);
    for (const Step& step : update.steps) step(edit, db_, scratch_);
    testing::WritesRefused refused(path_);
    EXPECT_FALSE(edit.Rollback());
    State now = Now();
    EXPECT_NE(now.file, before.file);
    now.file = before.file;
    EXPECT_EQ(now, before);
    EXPECT_THROW(edit.Commit(), IoError);
    EXPECT_FALSE(edit.Rollback());
    refused.Lift();
    EXPECT_TRUE(edit.Rollback());
    EXPECT_EQ(Now(), before);
  }
  EXPECT_EQ(Now(), before);

  // Refused to the end: what was written stays, a whole change that reads back.
  {
    std::optional<DatabaseEdit> edit(std::in_place, db_);
    for (const Step& step : update.steps) step(*edit, db_, scratch_);
    testing::WritesRefused refused(path_);
    edit.reset();
  }
  State now = Now();
  now.file = before.file;
  EXPECT_EQ(now, before);
  Database fresh;
  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, fresh), ReadOutcome::kOpened);
  EXPECT_EQ(LoadDisk(fresh, 1).files.size(), 2u);
}

TEST_F(DatabaseEditTest, CommitWritesTheFormatsBytes) {
  const std::string bytes = BuildDatabase(2, {{"A", 5}});
  Open(bytes);
  db_.dead_file_records = 0x01020303;
  db_.dead_bytes = -1;
  const std::vector<uint8_t> block = {1,   0,   1,   0,   '\\', 'F', ' ', ' ', ' ',
                                      ' ', ' ', ' ', ' ', ' ',  ' ', ' ', ' ', 0,
                                      0,   0,   0,   0,   0,    0,   0};
  {
    DatabaseEdit edit(db_);
    edit.RaiseDeadCounters(1, -1);
    DiskRecord record;
    record.disk_name = "NEWDISK";
    record.file_record_count = 1;
    record.directory_count = 1;
    record.data_position = edit.Append(block);
    EXPECT_EQ(record.data_position, static_cast<int>(bytes.size()) + 1);
    edit.WriteSlot(2, record);
    edit.Commit();
  }
  Bytes expected;
  expected.Raw(bytes);
  expected.PatchI32(2, 0x01020304);
  expected.PatchI32(6, -2);
  const std::string slot2 =
      Bytes().Text("NEWDISK", 11).Text("", 10).I16(0).I32(1).I16(1).I32(bytes.size() + 1).str();
  std::string want = expected.str();
  want.replace(43, 33, slot2);
  want.append(block.begin(), block.end());
  EXPECT_EQ(testing::ReadFileBytes(path_), want);
  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
  EXPECT_EQ(LoadDisk(db_, 2).BlockSize(), 25);
}

TEST_F(DatabaseEditTest, ABlockWrittenBackUnchangedLeavesTheBytes) {
  const State before = Now();
  {
    DatabaseEdit edit(db_);
    edit.WriteDiskBlock(1, scratch_.block);
    edit.Commit();
  }
  EXPECT_EQ(Now(), before);
  scratch_.block.files[3].comment_position = 1234;
  {
    DatabaseEdit edit(db_);
    edit.WriteDiskBlock(1, scratch_.block);
    edit.Commit();
  }
  EXPECT_EQ(LoadDisk(db_, 1).files[3].comment_position, 1234);
  EXPECT_EQ(Now().file.size(), before.file.size());
}

// Writes that would run over bytes they do not own are refused before anything is written,
// and end the edit like any failure.
TEST_F(DatabaseEditTest, WritesBeyondTheirPlaceAreRefused) {
  const struct {
    const char* what;
    std::function<void(DatabaseEdit&, Scratch&)> write;
  } cases[] = {
      {"a block grown in place",
       [](DatabaseEdit& e, Scratch& s) {
         s.block.files.push_back(s.block.files.back());
         ++s.block.directories[1].entry_count;
         e.WriteDiskBlock(1, s.block);
       }},
      {"a block for a slot without one",
       [](DatabaseEdit& e, Scratch& s) { e.WriteDiskBlock(3, s.block); }},
      {"a longer comment in place",
       [](DatabaseEdit& e, Scratch& s) {
         e.OverwriteComment(s.block.files[3].comment_position, "xy");
       }},
      {"a comment inside the slots", [](DatabaseEdit& e, Scratch&) { e.OverwriteComment(20, ""); }},
      {"bytes past the end",
       [](DatabaseEdit& e, Scratch&) { e.Overwrite(1 << 20, std::vector<uint8_t>(4, 0)); }},
      {"a slot past the last", [](DatabaseEdit& e, Scratch&) { e.WriteSlot(5, DiskRecord()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const State before = Now();
    {
      DatabaseEdit edit(db_);
      edit.RaiseDeadCounters(1, 1);
      EXPECT_THROW(c.write(edit, scratch_), IoError);
      EXPECT_EQ(Now(), before);
    }
    EXPECT_EQ(Now(), before);
  }
}

// A group of disks in one edit whose disk records wait for Commit: the blocks appended, one
// flush, every record, one flush, the counters, one flush. Until then the file's own bytes are
// untouched; a kill at any write leaves every disk readable, and a fault at any write leaves
// everything as it was.
TEST_F(DatabaseEditTest, HeldDiskRecordsLandAtCommitAfterTheirBlocks) {
  const std::vector<Change> changes = Changes();
  std::vector<Step> group = changes[0].steps;  // a disk added in slot 3
  group.insert(group.end(), changes[1].steps.begin(), changes[1].steps.end());  // 1 updated
  group.push_back(
      [](DatabaseEdit& e, Database&, Scratch& s) { s.position = e.AppendDiskBlock(NewBlock()); });
  group.push_back([](DatabaseEdit& e, Database&, Scratch& s) {
    e.WriteSlot(4, RecordOf(NewBlock(), "OTHER", s.position));
  });
  const auto run = [&](bool commit) {
    DatabaseEdit edit(db_, DatabaseEdit::SlotWrites::kAtCommit);
    for (const Step& step : group) step(edit, db_, scratch_);
    if (commit) edit.Commit();
  };

  const State before = Now();
  {
    const testing::WriteFaults log("EDIT.QBW", 0, testing::WriteFaults::Mode::kFail);
    DatabaseEdit edit(db_, DatabaseEdit::SlotWrites::kAtCommit);
    for (const Step& step : group) step(edit, db_, scratch_);
    EXPECT_EQ(Now().file.substr(0, before.file.size()), before.file);
    EXPECT_FALSE(db_.disk(3).IsFree());  // the table is written at once
    EXPECT_EQ(db_.dead_file_records, before.dead_file_records + 4);
    edit.Commit();
    EXPECT_EQ(log.calls(), "wwwswwwswws");
  }
  Database fresh;
  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, fresh), ReadOutcome::kOpened);
  EXPECT_EQ(std::memcmp(fresh.disks.begin(), db_.disks.begin(), 4 * sizeof(DiskRecord)), 0);
  EXPECT_EQ(fresh.dead_file_records, db_.dead_file_records);
  EXPECT_EQ(fresh.in_use_order, (std::vector<int16_t>{1, 2, 3, 4}));

  for (int n = 1;; ++n) {
    SCOPED_TRACE("write " + std::to_string(n));
    SetUp();
    bool reached = false;
    {
      const testing::WriteFaults stop("EDIT.QBW", n, testing::WriteFaults::Mode::kStop);
      try {
        run(true);
      } catch (const IoError&) {
      }
      EXPECT_TRUE(testing::EveryDiskReadable(path_));
      reached = stop.reached();
    }
    if (!reached) break;
    SetUp();
    {
      const testing::WriteFaults fail("EDIT.QBW", n, testing::WriteFaults::Mode::kFail);
      EXPECT_THROW(run(true), IoError);
    }
    EXPECT_EQ(Now(), before);
  }
  SetUp();
  run(false);  // never committed: undone
  EXPECT_EQ(Now(), before);
}

// Counters near the top of their range (a damaged or hostile header) wrap; an amount of 0
// writes nothing at all.
TEST_F(DatabaseEditTest, DeadCountersWrapAndStayUnwrittenWhenUnchanged) {
  Open(BuildDatabase(2, {{"A", 5}}, INT32_MAX, INT32_MAX - 1));
  {
    DatabaseEdit edit(db_);
    testing::WritesRefused refused(path_);
    EXPECT_NO_THROW(edit.RaiseDeadCounters(0, 0));
    refused.Lift();
    edit.RaiseDeadCounters(3, 15);
    edit.Commit();
  }
  EXPECT_EQ(db_.dead_file_records, INT32_MIN + 2);
  EXPECT_EQ(db_.dead_bytes, INT32_MIN + 13);
  Database fresh;
  ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, fresh), ReadOutcome::kOpened);
  EXPECT_EQ(fresh.dead_file_records, INT32_MIN + 2);
  EXPECT_EQ(fresh.dead_bytes, INT32_MIN + 13);
}

// An edit belongs to the file that was open when it began: once the database is reopened it
// writes nothing more, and its undo does not reach into the new file.
TEST_F(DatabaseEditTest, AnEditEndsWhenTheDatabaseIsReopened) {
  const std::string other = dir_.File("OTHER.QBW");
  testing::WriteFileBytes(other, BuildDatabase(4, SampleDisks()));
  {
    DatabaseEdit edit(db_);
    edit.RaiseDeadCounters(1, 1);
    ASSERT_EQ(ReadDatabase(other, BinaryFile::Mode::kReadWrite, db_), ReadOutcome::kOpened);
    EXPECT_THROW(edit.RaiseDeadCounters(1, 1), IoError);
    EXPECT_FALSE(edit.Rollback());
  }
  EXPECT_EQ(testing::ReadFileBytes(other), BuildDatabase(4, SampleDisks()));
  EXPECT_EQ(db_.dead_file_records, 0);
  ClearDatabase(db_);
  EXPECT_THROW(DatabaseEdit{db_}, IoError);
}

}  // namespace
}  // namespace qb
