// ConvertDatabase: rewrites an earlier-format database as a current one under the same path,
// keeping the old file with the extension QBZ. Run from OpenDatabase after the user agrees.
#pragma once

#include <string>

namespace qb {

// The database path with the last three characters of its file name replaced by "QBZ": the
// kept copy of the old database.
std::string KeptCopyPath(const std::string& path);

// Converts the database at `path`. Throws IoError on any failure (a read or write error, a file
// that does not fit the earlier layout, a QBZ name already taken); the old database is then
// still under `path` and no part of the new one is left behind.
void ConvertDatabase(const std::string& path);

}  // namespace qb
