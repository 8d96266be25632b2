// Writing a changed comment into the open database, by the rules that keep the dead-bytes
// figure honest: a text no longer than the stored one is written over it, a longer one is
// appended and the old record left behind as dead space, an empty one removes the comment.
#pragma once

#include <string_view>

#include "database/database.h"
#include "database/loaded_disk.h"

namespace qb {

// Saves `text` (cut to kMaxCommentLength) as the comment of file record `record` (0-based) of
// `disk`, the caller's copy of the block of the disk in `slot`, and rewrites that block in
// place. The old comment is the one stored now, read from the file, never a text shown before
// it: a longer text written in place would run over the records after the old one. Returns
// false when nothing had to be written (no comment stored and an empty text). On a failure
// throws IoError after putting the file, the dead bytes and `disk` back as they were.
bool SaveCommentToDatabase(Database& database, int slot, LoadedDisk& disk, int record,
                           std::string_view text);

}  // namespace qb
