// Which file records the File List shows and how each line reads: all of them with the
// comment marker, or, in Search Results mode, only those that pass the results filter. The
// searches (searches.h) set it; the File List applies it to each disk the user opens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/database.h"

namespace qb {

struct ResultsFilter {
  enum class Kind { kNone, kFileName, kComment, kDuplicates };
  Kind kind = Kind::kNone;
  // The last Filename and Comment box answers, upper-cased. They outlive the filter: a
  // cancelled box empties its argument even while its filter stays on.
  std::string file_name_argument;  // found anywhere in the 12-character name, blanks included
  std::string comment_argument;    // found in the upper-cased comment without trailing blanks
  // 12-character names, ascending (the duplicates scan records them in sorted order); a name
  // found in three entries stands twice.
  std::vector<std::string> duplicate_names;

  // Back to normal mode: every entry shown. The arguments stay.
  void Clear() { kind = Kind::kNone; }
};

// The File List line of `file`, or nullopt when the filter leaves it out. The comment filter
// reads the comment from the open database (IoError when it cannot be read).
std::optional<std::string> FileListEntry(const Database& database, const FileRecord& file,
                                         const ResultsFilter& filter);

}  // namespace qb
