// The search commands of the shell: `search` and `duplicates` print what the window's Search
// menu would leave in the Disk List, or in the File List of each disk it lists. Like the
// inspection commands they open the file read-only and never prompt.
#pragma once

#include <string>

#include "search/searches.h"

namespace qb {

enum class SearchListing {
  kDisks,  // one Disk List line per disk of the results
  kFiles,  // the disk name and the filtered File List fields of each entry shown
  kNames,  // duplicates only: the duplicate-name list
};

// Each returns the exit status: 0 done, 1 an error was written to standard error. `text` is
// the input box's answer (UTF-8); the caller has refused an empty one.
int SearchCommand(const std::string& database_path, Search search, const std::string& text,
                  SearchListing listing);
// `all` lifts the window's pair limit.
int DuplicatesCommand(const std::string& database_path, SearchListing listing, bool all);

}  // namespace qb
