// The utility commands of the shell: `compress`, `expand` and `sort` do to a database file what
// the Utilities menu does to the open one, with the same checks, texts and safety. They open
// the file for writing and never convert an earlier-format one (the window does that).
#pragma once

#include <string>

#include "database/sort_records.h"

namespace qb {

// Each returns the exit status: 0 done, with the success text on standard output; 1 with the
// failure texts on standard error.
int CompressCommand(const std::string& database_path);
// `slots` is the answer to Expand's input box (the caller has refused an empty one).
int ExpandCommand(const std::string& database_path, const std::string& slots);
int SortCommand(const std::string& database_path, SortKey key);

}  // namespace qb
