// Deleting a disk from the database: the question, the dead counters raised by what the disk
// leaves behind, its slot freed with the deleted marker, and the database reopened.
#pragma once

#include "database/database_session.h"
#include "prompt/prompter.h"

namespace qb {

// Asks whether the disk in `slot` is to be deleted; on Yes raises the dead counters by its
// block's records, headers and comment texts (read afresh from the file), frees the slot and
// reopens the database. Returns true when the disk was deleted. A write failure is reported in
// MESSAGE and leaves the file as it was.
bool DeleteDisk(DatabaseSession& session, Prompter& prompter, int slot);

}  // namespace qb
