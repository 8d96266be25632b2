// `export`: the whole catalogue of a database as CSV or JSON for spreadsheets, jq and other
// databases, one record per file record in slot order and block order. The database is opened
// read-only; the disks are made into text in chunks on several threads, each reading its own
// part, and written in order as they are made, so memory does not grow with the catalogue.
#pragma once

#include <string>

namespace qb {

enum class ExportFormat { kCsv, kJson };

// The exit status: 0 done, 1 an error was written to standard error (what was written before a
// read error stays written).
int ExportCommand(const std::string& database_path, ExportFormat format);

}  // namespace qb
