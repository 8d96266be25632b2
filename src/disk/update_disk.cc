/*
 * Catalogues the diskette in the data drive into one slot of the open database. The disk name
 * picks the slot, one in use or else a free one; the old block is read before anything is written,
 * the directory walk fills a new block in memory, and old comments are carried into it. Within a
 * group the caller's lookup and edit are used and the commit is left to the caller; otherwise this
 * code makes its own edit, commits it and opens the database again.
 */
#include "disk/update_disk.h"

#include <cstring>
#include <optional>

#include "base/cp437.h"
#include "base/numbers.h"
#include "base/text.h"
#include "database/database_edit.h"
#include "database/disk_block.h"
#include "database/disk_lookup.h"
#include "database/open_database.h"
#include "disk/carry_comments.h"
#include "disk/catalog_directory.h"
#include "disk/disk_services.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

Answer AskToUpdate(Prompter& prompter, std::string_view name) {
  const std::string text = " Disk " + std::string(name) + " exists in the data base.  Select" +
                           kParagraphBreak + "  Yes:    update this disk in the data base" +
                           kParagraphBreak + "  No:     skip this disk" + kParagraphBreak +
                           "  Cancel: abort Add/Update and return to Main Menu" + kLineBreak;
  return prompter.MessageBox(text, kUpdateExistingTitle, Buttons::kYesNoCancel, Icon::kNone);
}

// Returns the slot, or 0 when no disk in use has this name; slots count from 1, so 0 is free for
// that.
int FindDiskInUse(const Database& db, const std::string& label) {
  if (label.size() != kDiskNameWidth) return 0;  // stored names are padded to their width
  // The first eight bytes of each name rule out almost every disk before the full comparison.
  uint64_t prefix = 0;
  // The width check above guarantees the eight bytes copied here. Both prefixes are loaded the
  // same way, so byte order does not affect the comparison.
  std::memcpy(&prefix, label.data(), sizeof prefix);
  for (int16_t slot : db.in_use_order) {
    const char* name = db.disk(slot).disk_name.data();
    uint64_t first = 0;
    std::memcpy(&first, name, sizeof first);
    if (first == prefix && db.disk(slot).disk_name == label) return slot;
  }
  return 0;
}

int FindFreeSlot(const Database& db) {
  for (int slot = 1; slot <= db.slot_count; ++slot) {
    if (db.disk(slot).IsFree()) return slot;
  }
  return 0;
}

// What an update makes dead: the old block's records, and its headers with their paths.
struct OldBlock {
  bool present = false;  // comments can be carried over
  LoadedDisk lists;
  int32_t file_records = 0;
  int64_t header_bytes = 0;
};

OldBlock ReadOldBlock(const Database& db, int slot) {
  OldBlock old;
  // Taken from the slot rather than the block, so the records still count as dead when the block
  // cannot be read; header_bytes stays 0 in that case.
  old.file_records = db.disk(slot).file_record_count;
  if (old.file_records <= 0) return old;
  try {
    old.lists = LoadDisk(db, slot);
  } catch (const IoError&) {
    // A block that cannot be read is replaced all the same; its comments are out of reach.
    return old;
  }
  old.present = true;
  old.header_bytes = old.lists.HeaderBytes();
  return old;
}

}  // namespace

int16_t StoredFreeSpace(int32_t free_bytes) {
  if (free_bytes < 0) return 0;
  const double thousands = RoundHalfEven(free_bytes / 1000.0);
  // -1 marks an amount too large for the field: 40,000,000 bytes give 40000 and store -1, while
  // 1,213,952 bytes store 1214.
  return thousands > 32767 ? int16_t{-1} : static_cast<int16_t>(thousands);
}

void UpdateDisk(Session& session, Prompter& prompter, CatalogWindow& window,
                const std::string& label, Answer& answer) {
  window.ClearSearchResults();
  if (!session.HasDatabase()) return;
  Database& db = session.database;
  const std::string disk_name = PadRight(label, kDiskNameWidth);
  const std::string name(TrimRight(disk_name));

  const std::optional<CatalogGroup> group = window.Group();
  // Either way of looking up gives 0 for a name not in use, and that alone decides between update
  // and add.
  int slot = group ? group->lookup->InUse(disk_name) : FindDiskInUse(db, disk_name);
  const bool is_update = slot != 0;
  OldBlock old;
  if (is_update) {
    // In Delete Files mode the update goes ahead without the question, and `answer` keeps its old
    // value.
    if (!window.DeleteFilesMode()) {
      answer = AskToUpdate(prompter, name);
      if (answer == Answer::kNo || answer == Answer::kCancel) return;
    }
    // Read while the slot still points to the old block; WriteSlot below replaces that position.
    old = ReadOldBlock(db, slot);
  } else {
    slot = group ? group->lookup->FirstFree() : FindFreeSlot(db);
    if (slot == 0) {
      prompter.Bell();
      prompter.MessageBox(
          " ERROR -- DATABASE FULL.  Use the Utilities Expand Data function to increase the "
          "database size.",
          kDatabaseFullTitle, Buttons::kOk, Icon::kExclamation);
      return;
    }
  }

  prompter.SetBusy(true);
  prompter.SetMessage("Updating diskette " + name + " in data base...");
  DiskRecord record;
  record.disk_name = disk_name;
  record.free_space = StoredFreeSpace(DiskFreeSpace(session.drives, session.settings.data_drive));

  CatalogWalk walk{session.drives, prompter, session.settings.archive_switch != 0};
  walk.progress = [&window](size_t records) { window.CatalogProgress(records); };
  CatalogDirectory(walk, session.settings.data_drive + "\\");
  // Runs only after the walk, because the comments go to entries the walk has put into the new
  // block.
  if (old.present) {
    prompter.SetMessage("Searching for old comments.  Please wait.");
    CarryComments(old.lists, walk.block);
  }
  record.file_record_count = static_cast<int32_t>(walk.block.files.size());
  record.directory_count = static_cast<int16_t>(walk.block.directories.size());

  // Block first, then the slot that points to it, then the counters; a failure at any step
  // puts back what was written before it (in a group, the whole group).
  const DiskRecord before = db.disk(slot);
  try {
    // Declared inside the try block, so a throw destroys this call's own edit before the handler
    // reports the failure; a group's edit outlives the call.
    std::optional<DatabaseEdit> own;
    DatabaseEdit& edit = group ? *group->edit : own.emplace(db);
    record.data_position = edit.AppendDiskBlock(walk.block);
    edit.WriteSlot(slot, record);
    // Only a replaced disk leaves dead records and headers behind; filling a free slot adds none.
    if (is_update) edit.RaiseDeadCounters(old.file_records, old.header_bytes);
    if (!group) edit.Commit();
  } catch (const IoError&) {
    prompter.Bell();
    prompter.SetMessage("Unable to write to database " + Utf8ToCp437(session.database_path) + ".");
    prompter.SetBusy(false);
    return;
  }

  std::string closing =
      "Disk " + name + (is_update ? " updated in" : " added to") + " database O.K.";
  if (walk.record_limit_reached) closing += kRecordLimitNote;
  closing += LeftOutNote(walk.left_out);
  prompter.SetMessage(closing);
  if (group) {
    // A group does not open the database again after each disk, so the lookup and the in-use order
    // must be brought up to date here for the next disk to see this one.
    group->lookup->Written(slot, before, record);
    AddToInUseOrder(db, static_cast<int16_t>(slot));
  } else {
    OpenDatabase(session, prompter);
  }
  window.DiskListChanged();
  prompter.SetBusy(false);
}

}  // namespace qb
