// DOS names are case-blind, Linux names are not. These helpers find the file a DOS program
// would have opened: the exact name first, else a case-insensitive match in that directory.
#pragma once

#include <string>
#include <vector>

namespace qb {

// The path of the existing entry that `path` names, its last component matched case-blind
// when there is no exact match; `path` itself when nothing matches (so the caller's open
// fails with the usual error).
std::string FindDosName(const std::string& path);

// The names in `directory` that match a DOS wildcard pattern such as "*.QBW" (case-blind,
// `*` and `?` as DOS matches them within name and extension), sorted.
std::vector<std::string> ListDosPattern(const std::string& directory, const std::string& pattern);

// Case-blind DOS wildcard match of one name ("*.QBW" matches "disks.qbw").
bool MatchesDosPattern(const std::string& name, const std::string& pattern);

}  // namespace qb
