// Save in the configuration dialog: the settings and the screen colours written to
// quillbxd.cfg in the current directory, so that the next start reads them back unchanged.
#pragma once

#include <string>
#include <string_view>

#include "session/settings.h"

namespace qb {

enum class SaveResult {
  kSaved,
  kFailed,      // the file could not be written; the one there before is as it was
  kUnstorable,  // a text the file cannot hold; nothing was written
};

// Whether `text` can stand as a quoted item of the file and read back as it is: no double
// quote (it would end the item) and no line break (a line end separates items).
bool StorableInConfiguration(std::string_view text);

// Writes the file from `database_path` and `settings` (its colours those the main window shows)
// as a new file that replaces the old one only once complete. The existing file is found
// case-blind, as start-up finds it.
SaveResult SaveConfiguration(const std::string& database_path, const Settings& settings);

}  // namespace qb
