// quillbxd.cfg: seven comma-separated lines (database path, data drive, report body lines,
// report type, archive switch, comment editing switch; then six colour pairs). Reading stops
// at the first failure; what was read before it stays read, and the caller applies the
// defaults of the settings that the failed read leaves undecided.
#pragma once

#include <string>

#include "session/settings.h"

namespace qb {

// What a read of the configuration file gives.
struct ConfigurationRead {
  bool complete = false;      // all seven lines read
  std::string database_path;  // the rest of line 1 goes straight into the settings
};

// Reads `path` into `settings`, item by item in file order: line 1 into the scalar settings,
// then the colours pair by pair. Colours read before a failure are kept; the scalar settings
// are written only when the whole file was read. Values are not range-checked here.
ConfigurationRead ReadConfigurationFile(const std::string& path, Settings& settings);

// The file's text as Save writes it: seven lines ended by CR LF.
std::string ConfigurationText(const std::string& database_path, const Settings& settings);

// Writes the configuration file at `path` as a new file renamed over the old one; throws
// IoError when it cannot be written.
void WriteConfigurationFile(const std::string& path, const std::string& database_path,
                            const Settings& settings);

}  // namespace qb
