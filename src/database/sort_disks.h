// Sort Disknames by Name and by Free Space: the disks in use put into slots 1, 2, ... in the
// sorted order (SortRecords, keys "name" and "space"), every other slot never used, the data
// area untouched. The new slot area is written in one piece through a DatabaseEdit, so a
// failure leaves the old one whole.
#pragma once

#include "database/database_session.h"
#include "database/sort_records.h"
#include "prompt/prompter.h"

namespace qb {

// Writes the sorted slot area into the open database and updates the disk table and the
// orders to match. Throws IoError when the write fails; the file and `database` are then as
// they were.
void WriteSortedSlots(Database& database, SortKey key);

// The command: "Sorting disk names.  Please stand by...", the sorted slots written, the
// database reopened and "Disk name sort complete."; a failed write is reported and leaves the
// database as it was. With no database open it says so and does nothing. True when sorted.
bool SortDisks(DatabaseSession& session, Prompter& prompter, SortKey key);

}  // namespace qb
