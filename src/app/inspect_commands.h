// The inspection commands: `info`, `disks` and `files` print what the main window would show
// of a database, for scripts and the shell. They open the file read-only, never prompt and
// never convert; output is UTF-8 with every stored byte drawn as its CP437 glyph.
#pragma once

#include <string>

namespace qb {

// Each returns the exit status: 0 done, 1 an error was written to standard error.
int InspectInfo(const std::string& database_path);
int InspectDisks(const std::string& database_path);
int InspectFiles(const std::string& database_path, const std::string& disk_name);

}  // namespace qb
