// Database files from outside: open (the layout test), load every disk, read every comment and
// build every list line, as the main window and the inspection commands do, then run every
// search and Duplicate Files over it and list each result disk under the filter left behind.
// An earlier-format file is also converted, and the result must open and load cleanly. A
// current one is compressed (a failure leaves the file as it was; a success keeps every disk,
// record and comment) and sorted by name and by free space (the same disks afterwards).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/convert_database.h"
#include "database/disk_block.h"
#include "database/list_lines.h"
#include "database/open_database.h"
#include "database/rewrite_database.h"
#include "database/sort_disks.h"
#include "platform/host/io_error.h"
#include "prompt/agreeing_prompter.h"
#include "search/searches.h"
#include "session/session.h"

namespace {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
}

// Everything a reader does with an open database; returns false when a disk failed to load.
bool ReadEverything(qb::Database& db) {
  bool all_loaded = true;
  for (int i = 0; i < db.disks_in_use_count; ++i) {
    const int slot = db.in_use_order[i];
    (void)qb::DiskListLine(db.disk(slot));
    if (db.disk(slot).file_record_count == 0) continue;
    qb::LoadedDisk disk;
    try {
      disk = qb::LoadDisk(db, slot);
    } catch (const qb::IoError&) {
      all_loaded = false;
      continue;
    }
    for (int j = 0; j < db.disk(slot).file_record_count; ++j) {
      const qb::FileRecord& file = disk.files[j];
      const int directory = disk.DirectoryIndexOf(j);
      if (directory < 0) abort();  // a loaded record always has its header
      (void)qb::DirectoryBoxText(disk.directories[directory]);
      (void)qb::FileListLine(file);
      (void)qb::DateTimeBoxText(file);
      try {
        (void)qb::ReadComment(db, file.comment_position);
      } catch (const qb::IoError&) {
      }
    }
  }
  return all_loaded;
}

// The File List of each disk the search left in the display order, under its filter.
void ListResults(const qb::Session& session, const qb::SearchState& state) {
  const qb::Database& db = session.database;
  if (db.display_count != static_cast<int>(db.display_order.size())) abort();
  for (const int16_t slot : db.display_order) {
    if (slot < 1 || slot > db.slot_count) abort();
    try {
      for (const qb::FileRecord& file : qb::LoadDisk(db, slot).files) {
        (void)qb::FileListEntry(db, file, state.filter);
      }
    } catch (const qb::IoError&) {
    }
  }
}

void SearchEverything(qb::Session& session) {
  qb::AgreeingPrompter prompter;
  qb::SearchState state;
  for (const qb::Search search :
       {qb::Search::kFileName, qb::Search::kComment, qb::Search::kDiskName}) {
    for (const char* argument : {"A", " ", "NOTHING AT ALL"}) {
      (void)qb::SearchFor(search, argument, session, prompter, state);
      ListResults(session, state);
    }
  }
  (void)qb::FindDuplicates(session, prompter, state);
  ListResults(session, state);
  (void)qb::FindDuplicates(session, prompter, state, qb::kNoPairLimit);
  ListResults(session, state);
  qb::CancelSearchResults(session, prompter, state);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every disk in use as text: its record without the data position, its headers, its records
// without comment positions, and its comments. Empty when a disk or comment cannot be read.
std::vector<std::string> Catalogue(const qb::Database& db) {
  std::vector<std::string> disks;
  try {
    for (const int16_t slot : db.in_use_order) {
      qb::DiskRecord record = db.disk(slot);
      record.data_position = 0;
      std::string text(reinterpret_cast<const char*>(&record), sizeof record);
      const qb::LoadedDisk disk = qb::LoadDisk(db, slot);
      for (const qb::DirectoryHeader& header : disk.directories) {
        text += std::to_string(header.entry_count) + std::string(header.Path()) + "|";
      }
      for (qb::FileRecord file : disk.files) {
        const std::string comment = qb::ReadComment(db, file.comment_position);
        file.comment_position = 0;
        text += std::string(reinterpret_cast<const char*>(&file), sizeof file) + comment + "|";
      }
      disks.push_back(text);
    }
  } catch (const qb::IoError&) {
    return {};
  }
  return disks;
}

void CompressAndSort(const std::string& path) {
  qb::Database db;
  if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadWrite, db) != qb::ReadOutcome::kOpened) {
    abort();
  }
  const std::vector<std::string> before = Catalogue(db);
  const std::string bytes = FileBytes(path);
  try {
    qb::RewriteDatabase(db, db.slot_count);
  } catch (const qb::IoError&) {
    if (FileBytes(path) != bytes || !db.file().is_open()) abort();
    return;
  }
  if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadWrite, db) != qb::ReadOutcome::kOpened ||
      Catalogue(db) != before || db.dead_file_records != 0 || db.dead_bytes != 0) {
    abort();
  }
  std::vector<std::string> sorted_before = before;
  std::sort(sorted_before.begin(), sorted_before.end());
  for (const qb::SortKey key : {qb::SortKey::kName, qb::SortKey::kSpace}) {
    qb::WriteSortedSlots(db, key);
    if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadWrite, db) != qb::ReadOutcome::kOpened) {
      abort();
    }
    std::vector<std::string> after = Catalogue(db);
    std::sort(after.begin(), after.end());
    if (after != sorted_before) abort();
  }
  qb::ClearDatabase(db);
}

void Check(const std::string& path) {
  qb::Session session;
  qb::Database& db = session.database;
  const qb::ReadOutcome outcome = qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, db);
  if (outcome == qb::ReadOutcome::kOpened) {
    ReadEverything(db);
    SearchEverything(session);
  }
  qb::ClearDatabase(db);
  if (outcome == qb::ReadOutcome::kOpened) CompressAndSort(path);
  if (outcome == qb::ReadOutcome::kEarlierFormat) {
    // A converted database is a sound current one, whatever the old file held.
    try {
      qb::ConvertDatabase(path);
    } catch (const qb::IoError&) {
      return;  // a damaged old file (a comment outside it, say)
    }
    if (qb::ReadDatabase(path, qb::BinaryFile::Mode::kReadOnly, db) != qb::ReadOutcome::kOpened ||
        !ReadEverything(db)) {
      abort();
    }
    qb::ClearDatabase(db);
  }
}

}  // namespace

// Each input in a folder of its own, removed afterwards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char folder[] = "/tmp/qb-database-fuzz-XXXXXX";
  if (mkdtemp(folder) == nullptr) abort();
  const std::string path = std::string(folder) + "/INPUT.QBW";
  WriteFile(path, data, size);
  Check(path);
  unlink(path.c_str());
  unlink(qb::KeptCopyPath(path).c_str());
  rmdir(folder);
  return 0;
}
