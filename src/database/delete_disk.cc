#include "database/delete_disk.h"

#include "base/cp437.h"
#include "base/text.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/open_database.h"
#include "database/read_only.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

struct DeadSpace {
  int64_t file_records = 0;
  int64_t bytes = 0;
};

// What deleting the disk adds to the dead counters: its records to dead file records, its
// headers and comment texts to dead bytes.
DeadSpace CountDeadSpace(const Database& database, int slot) {
  DeadSpace dead;
  const DiskRecord& disk = database.disk(slot);
  if (disk.file_record_count <= 0) return dead;
  dead.file_records = disk.file_record_count;
  LoadedDisk block;
  try {
    block = LoadDisk(database, slot);
  } catch (const IoError&) {
    // A block that cannot be read still goes; only its records can be counted.
    return dead;
  }
  dead.bytes = block.HeaderBytes();
  for (const FileRecord& file : block.files) {
    if (file.comment_position <= 0) continue;
    try {
      dead.bytes += static_cast<int64_t>(ReadComment(database, file.comment_position).size());
    } catch (const IoError&) {
      // A damaged comment's length is unknown: it adds nothing, and the disk still goes.
    }
  }
  return dead;
}

}  // namespace

bool DeleteDisk(DatabaseSession& session, Prompter& prompter, int slot) {
  Database& database = session.database;
  if (RefuseReadOnly(session, prompter)) {
    prompter.SetBusy(false);
    return false;
  }
  const std::string name(TrimRight(database.disk(slot).disk_name));
  const Answer answer =
      prompter.MessageBox("Do you really want to delete disk " + name + " from the data base?",
                          "Delete " + name + "?", Buttons::kYesNoFocusNo, Icon::kNone);
  if (answer != Answer::kYes) {
    prompter.SetBusy(false);
    return false;
  }

  // The chosen slot is freed, not the first of its name: a damaged file may repeat a name,
  // and then the first would be another disk, its block left uncounted.
  try {
    const DeadSpace dead = CountDeadSpace(database, slot);
    DiskRecord freed;
    freed.disk_name = kDeletedMarker;
    DatabaseEdit edit(database);
    // The counters first: a kill before the slot is written leaves the disk in place.
    edit.RaiseDeadCounters(dead.file_records, dead.bytes);
    edit.WriteSlot(slot, freed);
    edit.Commit();
  } catch (const IoError&) {
    prompter.SetMessage("Unable to write to database " + Utf8ToCp437(session.database_path) + ".");
    prompter.SetBusy(false);
    return false;
  }
  OpenDatabase(session, prompter);
  prompter.SetBusy(false);
  return true;
}

}  // namespace qb
