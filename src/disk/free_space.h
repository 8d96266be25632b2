// Show Free Space: the label and the free space of the diskette in the data drive, in one
// message, without touching the database.
#pragma once

#include <cstdint>
#include <string>

#include "disk/volume_labels.h"
#include "prompt/prompter.h"
#include "session/session.h"

namespace qb {

// Free bytes (or -1, unreadable) as the report shows them: " 1213", or " >32" above 32,767
// thousand bytes; halves to even; unreadable counts as 0.
std::string FreeSpaceAmount(int32_t free_bytes);

// Asks for a diskette (a changer loads its next one on OK) and shows "The diskette in drive
// A: is labeled WORK1.  It has 1213K bytes of free space.". Cancel returns kFocusDiskList.
CommandEnd ShowFreeSpace(Session& session, Prompter& prompter);

}  // namespace qb
