// Opening a database: OpenDatabase reads the header and the slots, builds the in-use and
// display orders and computes the status figures; on failure it reports, offers conversion of
// an earlier-format file, and leaves no database open. ReadDatabase is its silent core, for
// callers that report in their own words (the inspection commands).
#pragma once

#include <cstdint>
#include <string>

#include "database/database.h"
#include "database/database_session.h"
#include "platform/host/binary_file.h"
#include "prompt/prompter.h"

namespace qb {

enum class ReadOutcome {
  kOpened,         // `database` is filled and holds the file open
  kEarlierFormat,  // the file fits only the earlier layout; nothing is open
  kUnreadable,     // missing, unreadable or damaged; nothing is open
};

// Reads the database file at `path` into `database` (closing what it held first): one read of
// the header and slot area, then the orders and the figures. `mode` is kReadWrite for the
// program and kReadOnly for read-only inspection. On failure `database` is cleared. Never
// throws IoError.
ReadOutcome ReadDatabase(const std::string& path, BinaryFile::Mode mode, Database& database);

// OpenDatabase on session.database_path with all the messages: the bell and "Error opening or
// reading database ..." for an unreadable file; for an earlier-format file the conversion
// question, the conversion (convert_database.h) and a fresh open of the converted file. Shows
// the busy pointer while it runs. Returns true when a database is open afterwards. Does not
// redraw anything; callers refresh the status panel and the disk list.
bool OpenDatabase(DatabaseSession& session, Prompter& prompter);

// The no-database state: database name and path empty, the file closed, every figure 0 and
// the lists empty (the database directory and make directory are kept).
void SetNoDatabase(DatabaseSession& session);

// Closes the file and empties `database` (figures 0, lists empty). Never throws.
void ClearDatabase(Database& database);

// A slot just written in use, taken into the in-use order and count without reading the file
// again, for writers that keep the database open across many disks.
void AddToInUseOrder(Database& database, int16_t slot);

// The status figures from a file of `length` bytes (exposed for the tests of the rules).
// Wasted space: 0 without disks in use or without a data area; else (20 x dead file records,
// wrapped to 32 bits, + dead bytes) / data area x 100, halves to even, held to the int32 range.
int32_t WastedSpacePercentage(int64_t length, int16_t slot_count, int16_t disks_in_use,
                              int32_t dead_file_records, int32_t dead_bytes);
// Size in K: length / 1024, halves to even, at least 2; the true size at any length a
// database can have (positions are 32-bit, so it stays far below the int32 range).
int32_t SizeInK(int64_t length);

}  // namespace qb
