/*
 * Runs UpdateDisk against FAT image files mapped as drive A: and then reads the database file back
 * from disk, so the checks cover the stored bytes as well as the session's copy. A test builds an
 * image, maps it, queues the answers the prompter will give, and calls Update; the order matters,
 * because an answer has to be queued before the question comes. The first Update of a name adds a
 * disk, and a later one with the same name replaces its block and asks first, unless delete-files
 * mode is on. Session, prompter and database path live in the shared catalog fixture, and the
 * window only counts calls. The expected file positions are worked out by hand from the block
 * layout: 20 bytes a record, and 4 bytes plus the path for a directory header.
 */
#include "disk/update_disk.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "base/text.h"
#include "catalog_fixture.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "mdir_listing.h"
#include "support/diskette_images.h"

namespace qb {
namespace {

using testing::CatalogFixture;
using testing::FatImage;
using testing::ReadStoredDatabase;
using testing::StoredDatabase;
using testing::StoredDisk;

// Counts the window steps the logic asks for.
struct CountingWindow : CatalogWindow {
  // UpdateDisk reads the mode through this override, so a test switches it by setting the field
  // between two updates.
  bool DeleteFilesMode() const override { return delete_files_mode; }
  void ClearSearchResults() override { ++cleared; }
  void DiskListChanged() override { ++refreshed; }
  bool delete_files_mode = false;
  int cleared = 0;
  int refreshed = 0;
};

// Owns one database and one window for a test. A derived fixture can pass another slot count to
// make the database fill up sooner.
class UpdateDiskTest : public ::testing::Test {
 protected:
  explicit UpdateDiskTest(int slots = 5) : f(slots) {}

  // The label is padded to the 11 characters in which disk names are stored. The answer starts as
  // kOk, so a kYes, kNo or kCancel coming back was put there by UpdateDisk.
  Answer Update(const std::string& label) {
    Answer answer = Answer::kOk;
    UpdateDisk(f.session, f.prompter, window, PadRight(label, 11), answer);
    return answer;
  }

  // Gives record `index` of the disk in `slot` a comment, as saving a comment does.
  void AttachComment(int slot, size_t index, const std::string& text) {
    Database& db = f.session.database;
    // The comment is appended first because its position has to be in the record before the block
    // is written. Both changes go through one edit and reach the file with one Commit.
    LoadedDisk disk = LoadDisk(db, slot);
    DatabaseEdit edit(db);
    disk.files.at(index).comment_position = edit.AppendComment(text);
    edit.WriteDiskBlock(slot, disk);
    edit.Commit();
  }

  CatalogFixture f;
  CountingWindow window;
};

TEST_F(UpdateDiskTest, AddsANewDiskToTheFirstFreeSlotAtTheEndOfTheFile) {
  // Slot 2 deleted before: WORK1 takes never-used slot 1, WORK2 the deleted slot 2.
  {
    // The inner scope ends this edit before the first update runs.
    DatabaseEdit edit(f.session.database);
    DiskRecord deleted = f.session.database.disk(2);
    deleted.disk_name = kDeletedMarker;
    edit.WriteSlot(2, deleted);
    edit.Commit();
  }
  FatImage work1(f.dir.File("w1.img"), "WORK1");
  // B.TXT is put on the image before A.TXT, yet the block is expected to list A first, so the test
  // also covers sorting within a directory.
  work1.File("B.TXT", "bb").File("A.TXT", "a").Directory("SUB").File("SUB/C.TXT", "c");
  FatImage work2(f.dir.File("w2.img"), "WORK2", 360);
  f.MapDriveA(work1.path());
  // Measured after the deletion is committed and before the first update, so it is the offset at
  // which WORK1's block must begin.
  const int64_t length = static_cast<int64_t>(f.DatabaseBytes().size());

  Update("WORK1");
  f.MapDriveA(work2.path());
  Update("WORK2");

  const StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  ASSERT_EQ(db.disks.size(), 2u);
  const StoredDisk& one = db.disks[0];
  EXPECT_EQ(one.slot, 1);
  EXPECT_EQ(one.record.disk_name, "WORK1      ");
  EXPECT_EQ(one.record.reserved, std::string(10, ' '));
  EXPECT_EQ(one.record.free_space,
            StoredFreeSpace(static_cast<int32_t>(testing::ListImage(work1.path()).free_bytes)));
  EXPECT_EQ(one.record.file_record_count, 3);
  EXPECT_EQ(one.record.directory_count, 2);
  // Stored positions count from 1, so a block appended to a file of `length` bytes starts at
  // length + 1.
  EXPECT_EQ(one.record.data_position, length + 1);
  EXPECT_EQ(one.FullName(0), "\\A.TXT");
  EXPECT_EQ(one.FullName(1), "\\B.TXT");
  EXPECT_EQ(one.FullName(2), "\\SUB\\C.TXT");
  // An empty diskette: no block, its position the end of the file then.
  const StoredDisk& two = db.disks[1];
  EXPECT_EQ(two.slot, 2);
  EXPECT_EQ(two.record.file_record_count, 0);
  EXPECT_EQ(two.record.directory_count, 0);
  // WORK1's block takes 74 bytes: three records of 20, a header of 4 + 1 for "\" and one of 4 + 5
  // for "\SUB\". The next line checks that WORK2 added nothing behind it.
  EXPECT_EQ(two.record.data_position, length + 1 + 3 * 20 + 4 + 1 + 4 + 5);
  EXPECT_EQ(static_cast<int64_t>(f.DatabaseBytes().size()), two.record.data_position - 1);
  // Filling a deleted slot adds nothing to the dead counts here, as no block was replaced.
  EXPECT_EQ(db.header.dead_file_records, 0);
  EXPECT_EQ(db.header.dead_bytes, 0);

  EXPECT_EQ(f.prompter.messages(),
            (std::vector<std::string>{
                "Updating diskette WORK1 in data base...", "Disk WORK1 added to database O.K.",
                "Updating diskette WORK2 in data base...", "Disk WORK2 added to database O.K."}));
  EXPECT_TRUE(f.prompter.prompts().empty());
  EXPECT_FALSE(f.prompter.busy());
  EXPECT_EQ(window.cleared, 2);
  EXPECT_EQ(window.refreshed, 2);
  // The session sees both disks (the database was read again).
  EXPECT_EQ(f.session.database.disks_in_use_count, 2);
  EXPECT_EQ(f.session.database.total_file_records, 3);
}

TEST_F(UpdateDiskTest, NoAndCancelAtTheQuestionWriteNothing) {
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a");
  f.MapDriveA(image.path());
  Update("WORK1");
  // Taken after the add, so any byte written by a refused update would show up as a difference.
  const std::string before = f.DatabaseBytes();
  for (Answer choice : {Answer::kNo, Answer::kCancel}) {
    f.prompter.Answering(choice);
    EXPECT_EQ(Update("WORK1"), choice);
    EXPECT_EQ(f.DatabaseBytes(), before);
  }
  const auto boxes = f.prompter.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            " Disk WORK1 exists in the data base.  Select\r\n\r\n"
            "  Yes:    update this disk in the data base\r\n\r\n"
            "  No:     skip this disk\r\n\r\n"
            "  Cancel: abort Add/Update and return to Main Menu\r\n");
  EXPECT_EQ(boxes[0].title, "Update Existing Diskette?");
  EXPECT_EQ(boxes[0].buttons, Buttons::kYesNoCancel);
  EXPECT_EQ(window.cleared, 3);  // search results end even when nothing is written
}

TEST_F(UpdateDiskTest, AnUpdateCarriesCommentsOverAndCountsTheOldBlockAsDead) {
  testing::Members readme = {{"README.TXT", "r"}};
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a")
      .File("B.TXT", "b")
      .File("C.TXT", "c")
      .File("D1.ZIP", testing::ZipArchive(readme))
      .File("D2.ZIP", testing::ZipArchive(readme))
      .Directory("SUB")
      .File("SUB/S.TXT", "s");
  // With this value the members of a ZIP file become records of their own, placed right after the
  // archive's record.
  f.session.settings.archive_switch = -1;
  f.MapDriveA(image.path());
  Update("WORK1");
  // Records: \ A.TXT B.TXT C.TXT D1.ZIP README.TXT D2.ZIP README.TXT, \SUB\ S.TXT.
  AttachComment(1, 0, "comment of A");
  AttachComment(1, 2, "comment of C");
  // Index 4 is the README.TXT inside D1.ZIP. The one inside D2.ZIP, index 6, is left without a
  // comment on purpose.
  AttachComment(1, 4, "first readme");
  AttachComment(1, 7, "comment of S");
  // Kept for the old block's position, from which the place of the new block is computed below.
  const StoredDatabase before = ReadStoredDatabase(f.DatabasePath());

  // C.TXT moves into SUB, B.TXT goes, and a new directory (in a slot freed before SUB's) gets
  // an A.TXT of its own.
  image.Delete("C.TXT").Delete("B.TXT").File("SUB/C.TXT", "c").Directory("NEW");
  image.File("NEW/A.TXT", "a");
  f.prompter.Answering(Answer::kYes);
  EXPECT_EQ(Update("WORK1"), Answer::kYes);

  const StoredDatabase after = ReadStoredDatabase(f.DatabasePath());
  const StoredDisk& disk = after.disks.at(0);
  std::vector<std::pair<std::string, std::string>> comments;
  for (size_t j = 0; j < disk.block.files.size(); ++j) {
    comments.push_back(
        {disk.FullName(j),
         testing::StoredComment(f.DatabasePath(), disk.block.files[j].comment_position)});
  }
  // Old comments are found by directory and name together, so \NEW\A.TXT does not inherit from
  // \A.TXT. Archive members are filed under the directory of their archive, which makes both
  // README.TXT records \README.TXT; the second therefore gains a comment it did not have before.
  EXPECT_EQ(comments, (std::vector<std::pair<std::string, std::string>>{
                          {"\\A.TXT", "comment of A"},
                          {"\\D1.ZIP", ""},
                          {"\\README.TXT", "first readme"},
                          {"\\D2.ZIP", ""},
                          {"\\README.TXT", "first readme"},  // the first of that name rules
                          {"\\NEW\\A.TXT", ""},
                          {"\\SUB\\C.TXT", ""},  // moved: its comment stays behind
                          {"\\SUB\\S.TXT", "comment of S"},
                      }));
  // All 8 records of the old block count as dead, including those whose files are still on the
  // diskette, since the new block is written in full elsewhere. Only the two headers go into
  // dead_bytes: 5 + 9 = 14.
  EXPECT_EQ(after.header.dead_file_records, 8);
  EXPECT_EQ(after.header.dead_bytes, (4 + 1) + (4 + 5));
  // The old block is 8 * 20 + 5 + 9 = 174 bytes long. Behind it lie the four comments, 12
  // characters each with 2 more bytes, 56 in all, so the new block starts 230 bytes after the old
  // one.
  EXPECT_EQ(disk.record.data_position, static_cast<int64_t>(before.disks[0].record.data_position) +
                                           8 * 20 + 4 + 1 + 4 + 5 + 4 * (2 + 12));
  const std::vector<std::string>& messages = f.prompter.messages();
  // Guards the size() - 2 index below, which would wrap around on a short list.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[messages.size() - 2], "Searching for old comments.  Please wait.");
  EXPECT_EQ(messages.back(), "Disk WORK1 updated in database O.K.");
}

TEST_F(UpdateDiskTest, AnOldBlockThatCannotBeReadIsReplacedAllTheSame) {
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a").File("B.TXT", "b");
  f.MapDriveA(image.path());
  Update("WORK1");
  AttachComment(1, 0, "out of reach");
  // The first header's entry count says 999: the block no longer matches its disk record.
  Database& db = f.session.database;
  // 999 is 0x03E7, stored low byte first.
  const uint8_t damaged[2] = {0xE7, 0x03};
  DatabaseEdit edit(db);
  // The block opens with its first directory header, and the entry count is the first two bytes of
  // that header, so writing at data_position hits exactly the count.
  edit.Overwrite(db.disk(1).data_position, damaged);
  edit.Commit();
  f.prompter.Answering(Answer::kYes);
  Update("WORK1");
  const testing::StoredDatabase after = ReadStoredDatabase(f.DatabasePath());
  const StoredDisk& disk = after.disks.at(0);
  ASSERT_EQ(disk.block.files.size(), 2u);
  // The comment could not be carried over, because its position was held in the unreadable block;
  // 0 stands for no comment.
  EXPECT_EQ(disk.block.files[0].comment_position, 0);
  // The dead count is 2, the number of records the disk had, and not the 999 read from the damaged
  // header.
  EXPECT_EQ(after.header.dead_file_records, 2);
  EXPECT_EQ(f.prompter.Message(), "Disk WORK1 updated in database O.K.");
}

TEST_F(UpdateDiskTest, ADiskStopsAtTheRecordLimitAndSaysSo) {
  // 66 archives of 500 members each: 66 x 501 = 33,066 records would be more than a disk holds.
  testing::Members members;
  // The members are named "0" to "499" and are empty, so a record's name tells its place in the
  // archive.
  for (int i = 0; i < 500; ++i) members.push_back({std::to_string(i), ""});
  const std::string zip = testing::ZipArchive(members);
  FatImage image(f.dir.File("big.img"), "BIG", 4096);
  image.Directory("ZIPS");
  for (int i = 0; i < 66; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "ZIPS/A%02d.ZIP", i);
    image.File(name, zip);
  }
  // This directory comes after the limit has been reached. The single header expected below shows
  // that it was not entered in the block.
  image.Directory("LATER").File("LATER/NEVER.TXT", "n");
  f.session.settings.archive_switch = -1;
  f.MapDriveA(image.path());
  Update("BIG");

  EXPECT_EQ(f.prompter.Message(),
            "Disk BIG added to database O.K.  Only its first 32767 files and archive members "
            "were catalogued: a disk holds no more.");
  const testing::StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  const StoredDisk& disk = db.disks.at(0);
  EXPECT_EQ(disk.record.file_record_count, 32767);
  // The root holds no files of its own and gets no header, which leaves ZIPS as the only one.
  ASSERT_EQ(disk.block.directories.size(), 1u);
  EXPECT_EQ(disk.block.directories[0].entry_count, 32767);
  // 65 whole archives (32,565 records), then A65.ZIP and its first 201 members.
  EXPECT_EQ(TrimRight(disk.block.files[32565].file_name), "A65.ZIP");
  // 32,767 - 32,565 leaves 202 records: A65.ZIP itself and 201 members. Counting from "0", the
  // 201st member is "200".
  EXPECT_EQ(TrimRight(disk.block.files.back().file_name), "200");
}

// A directory whose path is longer than a header holds is left out, and the closing message
// names it with the files it held; the rest of the diskette is written as usual.
TEST_F(UpdateDiskTest, ADirectoryTooDeepToKeepIsNamedInTheClosingMessage) {
  FatImage image(f.dir.File("deep.img"), "DEEP");
  std::string path;
  // Names of 8 characters and their separators make the full path 16 * 9 + 1 = 145 characters, one
  // more than the 144 allowed. The directory above it needs only 136, so just the deepest one is
  // too long.
  for (int level = 0; level < 16; ++level) {
    path += (level == 0 ? "" : "/") + std::string("FOLDER") + static_cast<char>('A' + level) + "X";
    image.Directory(path);
  }
  image.File(path + "/LOST.TXT", "l").File("KEPT.TXT", "k");
  f.MapDriveA(image.path());
  Update("DEEP");
  std::string dos_path = "\\" + path + "\\";
  for (char& c : dos_path) c = c == '/' ? '\\' : c;
  EXPECT_EQ(f.prompter.Message(),
            "Disk DEEP added to database O.K.\r\n\r\nNot catalogued, as a path longer than 144 "
            "characters cannot be kept: " +
                dos_path + " with 1 file.");
  const StoredDatabase db = ReadStoredDatabase(f.DatabasePath());
  const StoredDisk& disk = db.disks.at(0);
  EXPECT_EQ(disk.record.file_record_count, 1);
  // Only the root is counted: the directories in between hold no files, and the deepest is left
  // out.
  EXPECT_EQ(disk.record.directory_count, 1);
}

TEST_F(UpdateDiskTest, InDeleteFilesModeAnUpdateAsksNothing) {
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a");
  f.MapDriveA(image.path());
  Update("WORK1");
  image.File("B.TXT", "b");
  window.delete_files_mode = true;
  Update("WORK1");
  // No answer was queued either. The record count of 2 in the next check shows that the update was
  // carried out and not skipped.
  EXPECT_TRUE(f.prompter.prompts().empty());
  EXPECT_EQ(ReadStoredDatabase(f.DatabasePath()).disks.at(0).record.file_record_count, 2);
}

// With a single slot, the first disk added already fills the database.
class FullDatabaseTest : public UpdateDiskTest {
 protected:
  FullDatabaseTest() : UpdateDiskTest(1) {}
};

TEST_F(FullDatabaseTest, ANewNameFindsNoSlotButAnUpdateNeedsNone) {
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a");
  f.MapDriveA(image.path());
  Update("WORK1");
  const std::string before = f.DatabaseBytes();
  f.prompter.Answering(Answer::kOk);
  Update("OTHER");
  EXPECT_EQ(f.DatabaseBytes(), before);
  // The earlier add of WORK1 prompted nothing, so these two, the bell and the box, both belong to
  // OTHER.
  ASSERT_EQ(f.prompter.prompts().size(), 2u);
  EXPECT_EQ(f.prompter.prompts()[0].kind, testing::Prompt::kBell);
  const testing::Prompt& box = f.prompter.prompts()[1];
  EXPECT_EQ(box.text,
            " ERROR -- DATABASE FULL.  Use the Utilities Expand Data function to increase the "
            "database size.");
  EXPECT_EQ(box.title, "Quillbox Database Full!");
  EXPECT_EQ(box.icon, Icon::kExclamation);
  f.prompter.Answering(Answer::kYes);
  Update("WORK1");
  // One dead record, that of the old A.TXT, shows that WORK1 was replaced in its own slot although
  // no other was free.
  EXPECT_EQ(ReadStoredDatabase(f.DatabasePath()).header.dead_file_records, 1);
}

// Runs `body` with the files this process writes limited to `limit` bytes.
template <typename Body>
void WithFileSizeLimit(rlim_t limit, Body body) {
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process when a write passes the limit. Once it is ignored, the
  // write fails with an error that the code under test can handle.
  const sighandler_t old_handler = signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so an unprivileged process can
  // raise the soft one again afterwards.
  limited.rlim_cur = limit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  body();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old_handler);
}

TEST_F(UpdateDiskTest, AFailedWriteLeavesTheFileAsItWas) {
  FatImage image(f.dir.File("w.img"), "WORK1");
  image.File("A.TXT", "a").File("B.TXT", "b").File("C.TXT", "c");
  f.MapDriveA(image.path());
  Update("WORK1");
  image.File("D.TXT", "d");
  FatImage other(f.dir.File("o.img"), "OTHER");
  other.File("A.TXT", "a").File("B.TXT", "b");
  const std::string before = f.DatabaseBytes();
  // Room for part of the block only: the write stops in the middle of it.
  const rlim_t limit = before.size() + 30;

  // WORK1's diskette is still in the drive here; the name stored comes from the argument. The
  // attempts cover two adds, of four files and of two, and then an update of an existing disk.
  WithFileSizeLimit(limit, [&] { Update("OTHER"); });
  f.MapDriveA(other.path());
  WithFileSizeLimit(limit, [&] { Update("OTHER"); });
  f.MapDriveA(image.path());
  f.prompter.Answering(Answer::kYes);
  WithFileSizeLimit(limit, [&] { Update("WORK1"); });

  // Same bytes and same length: the part of the block that did get written is gone again.
  EXPECT_EQ(f.DatabaseBytes(), before);
  const std::string failed = "Unable to write to database " + f.DatabasePath() + ".";
  int failures = 0;
  for (const std::string& m : f.prompter.messages()) failures += m == failed;
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(f.prompter.bells(), 3);
  EXPECT_FALSE(f.prompter.busy());
  // The session still describes the file: one disk, no dead records.
  EXPECT_EQ(f.session.database.disk(1).file_record_count, 3);
  // The slot chosen for OTHER must be free again in memory too, or the next update would work from
  // a disk that the file does not have.
  EXPECT_EQ(f.session.database.disk(2).disk_name, kNeverUsedMarker);
  EXPECT_EQ(f.session.database.dead_file_records, 0);
  // And the file takes the next update.
  f.prompter.Answering(Answer::kYes);
  Update("WORK1");
  EXPECT_EQ(ReadStoredDatabase(f.DatabasePath()).disks.at(0).record.file_record_count, 4);
}

TEST(StoredFreeSpace, ThousandsRoundedHalvesToEvenWithTheOverflowMark) {
  // 1,500 and 2,500 both give 2, while 3,500 gives 4. The largest value that fits is 32,767,499,
  // stored as 32767; one byte more is a tie that goes to the even 32768, which a signed 16-bit
  // field cannot hold, so -1 is stored. An input of -1 byte rounds to 0 and is not taken for that
  // mark.
  const std::pair<int32_t, int16_t> cases[] = {
      {1'500, 2},          {2'500, 2},       {3'500, 4},       {1'457'664, 1458}, {499, 0},
      {32'767'499, 32767}, {32'767'500, -1}, {40'000'000, -1}, {-1, 0},           {0, 0},
  };
  for (const auto& [bytes, stored] : cases) EXPECT_EQ(StoredFreeSpace(bytes), stored) << bytes;
}

}  // namespace
}  // namespace qb
