// RewriteDatabase: the open database written anew, without its dead space, into a new file
// that then takes the database's name; the one routine behind Compress and Expand. The result
// has both dead counters 0, the slots as they were (free slots unchanged, further slots never
// used), and each disk's block, in slot order, followed by the comments of its records in
// record order (a comment two records reach is written twice, once for each).
#pragma once

#include <cstdint>

#include "database/database.h"
#include "platform/host/new_file.h"

namespace qb {

// Rewrites the open database with `slot_count` slots (at least its own count, at most 32767).
// The new file is written whole, with the database's permissions, made durable and renamed
// over the database (over the file a symbolic link leads to, the link kept); on success the
// file under the database's name is the new one and `database` is closed, for the caller to
// reopen. Throws IoError on any failure (a read or write error, a damaged block or comment, a
// result past what 32-bit positions reach): nothing is left behind and the database file is
// byte for byte as it was, and still open.
void RewriteDatabase(Database& database, int16_t slot_count,
                     NewFile::Naming naming = NewFile::Naming::kUnnamedWhereSupported);

}  // namespace qb
