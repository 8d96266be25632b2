/*
 * Moves the disks in use to the front of the slot area in sorted order, first in the file and then
 * in memory. SortDisks does the checks and messages and has WriteSortedSlots make the change, then
 * reopens the database so that the session is loaded from the new slots. The tables in memory are
 * touched only after the commit, so a throw before it leaves them alone.
 */
#include "database/sort_disks.h"

#include <span>
#include <vector>

#include "base/cp437.h"
#include "database/compress_database.h"
#include "database/database_edit.h"
#include "database/open_database.h"
#include "database/read_only.h"
#include "platform/host/io_error.h"

namespace qb {

void WriteSortedSlots(Database& database, SortKey key) {
  std::vector<DiskRecord> slots;
  slots.reserve(static_cast<size_t>(database.slot_count));
  for (const int16_t slot : database.in_use_order) slots.push_back(database.disk(slot));
  SortRecords(std::span<DiskRecord>(slots), key);
  const size_t in_use = slots.size();
  slots.resize(static_cast<size_t>(database.slot_count));  // the rest never used

  std::vector<uint8_t> bytes(size_t{kDiskRecordSize} * slots.size());
  for (size_t k = 0; k < slots.size(); ++k) EncodeDiskRecord(slots[k], &bytes[kDiskRecordSize * k]);
  DatabaseEdit edit(database);
  edit.Overwrite(SlotPosition(1), bytes);
  edit.Commit();

  // Index k is slot k + 1: with 5 slots and disks in 2 and 5, the two records land in slots 1 and
  // 2, slots 3 to 5 get default records, and the order becomes 1, 2.
  for (size_t k = 0; k < slots.size(); ++k) database.disks[k] = slots[k];
  database.in_use_order.resize(in_use);
  for (size_t k = 0; k < in_use; ++k) database.in_use_order[k] = static_cast<int16_t>(k + 1);
  database.display_order = database.in_use_order;
  database.display_count = database.disks_in_use_count;
}

bool SortDisks(DatabaseSession& session, Prompter& prompter, SortKey key) {
  if (!RequireOpenDatabase(session, prompter, "sort its disks") ||
      RefuseReadOnly(session, prompter)) {
    return false;
  }
  prompter.SetBusy(true);
  prompter.SetMessage("Sorting disk names.  Please stand by...");
  try {
    WriteSortedSlots(session.database, key);
  } catch (const IoError&) {
    prompter.SetBusy(false);
    prompter.Bell();
    prompter.MessageBox("Unable to write the sorted disk names to database " +
                            Utf8ToCp437(session.database_path) + ".  The database is unchanged.",
                        "", Buttons::kOk, Icon::kExclamation);
    prompter.SetMessage("");
    return false;
  }
  // The slots are already written here, so false from a failed reopening does not mean an unsorted
  // file.
  const bool opened = OpenDatabase(session, prompter);
  prompter.SetBusy(false);
  if (opened) prompter.SetMessage("Disk name sort complete.");
  return opened;
}

}  // namespace qb
