#include "ui/disk_deletion.h"

#include "base/cp437.h"
#include "base/text.h"
#include "database/dead_counters.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// What deleting the disk adds to the dead counters: its headers and comment texts to dead
// bytes, its records to dead file records.
void CountDeadSpace(const Database& database, const DiskRecord& disk, int32_t& dead_records,
                    int32_t& dead_bytes) {
  dead_records = 0;
  dead_bytes = 0;
  if (disk.file_record_count <= 0) return;
  const LoadedDisk& loaded = database.loaded;
  for (int d = 0; d < disk.directory_count && d < static_cast<int>(loaded.directories.size());
       ++d) {
    dead_bytes += 4 + loaded.directories[d].path_length;
  }
  for (int r = 0; r < disk.file_record_count && r < static_cast<int>(loaded.files.size()); ++r) {
    if (loaded.files[r].comment_position <= 0) continue;
    try {
      dead_bytes +=
          static_cast<int32_t>(ReadComment(database, loaded.files[r].comment_position).size());
    } catch (const IoError&) {
      // A damaged comment's length is unknown: it adds nothing, and the disk still goes.
    }
  }
  dead_records = disk.file_record_count;
}

}  // namespace

bool DeleteDisk(Session& session, Prompter& prompter, int slot) {
  Database& database = session.database;
  const DiskRecord disk = database.disk(slot);
  const std::string name(TrimRight(disk.disk_name));
  const Answer answer =
      prompter.MessageBox("Do you really want to delete disk " + name + " from the data base?",
                          "Delete " + name + "?", Buttons::kYesNoFocusNo, Icon::kNone);
  if (answer != Answer::kYes) {
    prompter.SetBusy(false);
    return false;
  }

  // The chosen slot is freed, not the first of its name: a damaged file may repeat a name,
  // and then the first would be another disk, its block left uncounted.
  const int32_t saved_dead_records = database.dead_file_records;
  const int32_t saved_dead_bytes = database.dead_bytes;
  try {
    int32_t dead_records = 0;
    int32_t dead_bytes = 0;
    CountDeadSpace(database, disk, dead_records, dead_bytes);
    database.dead_file_records = RaisedDeadCounter(database.dead_file_records, dead_records);
    database.dead_bytes = RaisedDeadCounter(database.dead_bytes, dead_bytes);
    WriteDeadFileRecords(database);
    WriteDeadBytes(database);
    DiskRecord freed;
    freed.disk_name = kDeletedMarker;
    database.disk(slot) = freed;
    WriteDiskRecord(database, slot);
  } catch (const IoError&) {
    // The counters back as they were; the slot write is the last step, so it did not happen.
    database.dead_file_records = saved_dead_records;
    database.dead_bytes = saved_dead_bytes;
    try {
      WriteDeadFileRecords(database);
      WriteDeadBytes(database);
    } catch (const IoError&) {
    }
    database.disk(slot) = disk;
    prompter.SetMessage("Unable to write to database " + Utf8ToCp437(session.database_path) + ".");
    prompter.SetBusy(false);
    return false;
  }
  OpenDatabase(session, prompter);
  prompter.SetBusy(false);
  return true;
}

}  // namespace qb
