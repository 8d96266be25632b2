// Writing a changed comment into the open database, by the rules that keep the dead-bytes
// figure honest: a text no longer than the old one is written over it, a longer one is
// appended and the old record left behind as dead space, an empty one removes the comment.
#pragma once

#include <string>

#include "database/database.h"

namespace qb {

// Saves `new_text` as the comment of file record `record` (0-based) of the loaded disk, which
// is the disk in `slot`; `old_length` is the length of the comment shown when editing began (0
// when the file had none). Rewrites the disk's data block in place. Returns false when nothing
// had to be written (both texts empty). On a write failure throws IoError, after putting the
// file and the loaded disk back as they were.
bool SaveCommentToDatabase(Database& database, int slot, int record, int old_length,
                           const std::string& new_text);

}  // namespace qb
