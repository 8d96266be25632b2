// Which file records the File List shows and how each line reads: all of them with the
// comment marker, or, in Search Results mode, only those that pass the results filter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/database.h"

namespace qb {

struct ResultsFilter {
  enum class Kind { kNone, kFileName, kComment, kDuplicates };
  Kind kind = Kind::kNone;
  std::string file_name_argument;  // found anywhere in the 12-character name, blanks included
  std::string comment_argument;    // found in the upper-cased comment without trailing blanks
  std::vector<std::string> duplicate_names;  // 12-character names

  void Clear() { *this = ResultsFilter(); }
};

// The File List line of `file`, or nullopt when the filter leaves it out. The comment filter
// reads the comment from the open database (IoError when it cannot be read).
std::optional<std::string> FileListEntry(const Database& database, const FileRecord& file,
                                         const ResultsFilter& filter);

}  // namespace qb
