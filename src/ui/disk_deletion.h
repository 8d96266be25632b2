// Deleting a disk from the database: the question, the dead counters raised by what the disk
// leaves behind, its slot freed with the deleted marker, and the database reopened.
#pragma once

#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// Asks whether the disk in `slot`, whose data block is the loaded disk (OpenDisk loaded it),
// is to be deleted; on Yes raises the dead counters, frees the slot and reopens the database.
// Returns true when the disk was deleted. A write failure is reported in the message box and
// leaves the slot as it was.
bool DeleteDisk(Session& session, Prompter& prompter, int slot);

}  // namespace qb
