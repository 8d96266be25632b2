/*
 * Sets up a scratch database for the cataloguing tests and reads it back from disk. The
 * constructor creates the file and opens it in the session; the reading functions open that file
 * again, read-only, in a Database of their own, so their results come from the file's bytes and
 * not from the session's memory.
 */
#include "catalog_fixture.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "database/create_database.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "support/diskette_images.h"

namespace qb::testing {

CatalogFixture::CatalogFixture(int slots) {
  PrepareFatTools();
  EXPECT_TRUE(
      CreateDatabase(dir.path().string(), static_cast<int16_t>(slots), "BOX.QBW", prompter));
  // OpenDatabase gets no path argument, so the session has to name the file before the call.
  session.database_directory = dir.path().string();
  session.database_name = "BOX.QBW";
  session.database_path = DatabasePath();
  EXPECT_TRUE(OpenDatabase(session, prompter));
  session.drives.UseMap({});
}

void CatalogFixture::MapDriveA(const std::string& path) {
  session.drives.Map('A', {path});
}

std::string StoredDisk::FullName(size_t j) const {
  const int d = block.DirectoryIndexOf(static_cast<int>(j));
  return std::string(block.directories.at(d).Path()) +
         std::string(TrimRight(block.files.at(j).file_name));
}

const StoredDisk* StoredDatabase::Find(const std::string& name) const {
  for (const StoredDisk& disk : disks) {
    // Only the stored name is trimmed: a name passed with trailing blanks finds nothing. The
    // pointer returned points into disks and lasts no longer than they do.
    if (TrimRight(disk.record.disk_name) == name) return &disk;
  }
  return nullptr;
}

StoredDatabase ReadStoredDatabase(const std::string& path) {
  StoredDatabase stored;
  Database db;
  EXPECT_EQ(ReadDatabase(path, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened) << path;
  stored.header = {db.slot_count, db.dead_file_records, db.dead_bytes};
  stored.slots.assign(db.disks.begin(), db.disks.end());
  for (int16_t slot : db.in_use_order) {
    StoredDisk disk;
    disk.slot = slot;
    disk.record = db.disk(slot);
    // A disk without file records keeps an empty block, on which FullName would throw from at().
    if (disk.record.file_record_count > 0) disk.block = LoadDisk(db, slot);
    stored.disks.push_back(std::move(disk));
  }
  return stored;
}

std::string StoredComment(const std::string& path, int32_t position) {
  Database db;
  EXPECT_EQ(ReadDatabase(path, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened);
  return ReadComment(db, position);
}

}  // namespace qb::testing
