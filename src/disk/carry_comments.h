// Carrying comments over an update: a file that is again in a directory of the same path under
// the same 12-character name keeps the comment its old record pointed to.
#pragma once

#include "database/loaded_disk.h"

namespace qb {

// Gives the records of `new_disk` the comment positions of their old counterparts: for each
// new directory the old directory of equal path (trailing blanks ignored), in it the first
// record of equal name, when that one has a comment. Others keep position 0. Returns how many
// records received a comment.
int CarryComments(const LoadedDisk& old_disk, LoadedDisk& new_disk);

}  // namespace qb
