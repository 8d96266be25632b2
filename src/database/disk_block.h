// Reading and writing inside the open database: a disk's data block (LoadDisk,
// WriteDiskBlock), comments (ReadComment), a slot, the dead counters, and appending at the end.
// Each moves its bytes in one call; every failure, a damaged block included, throws IoError for
// the caller to report in its own words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"

namespace qb {

// Reads the data block of the disk in `slot` (1-based) into database.loaded, in one read, and
// returns the loaded block size (20 x records + 4 x directories + the path lengths). A disk
// with no file records is not read: the loaded disk and its size stay as they were. A block
// that does not match its disk record (counts out of range, a path longer than 144, entry
// counts not adding up to the file record count, bytes past the end) is an IoError, after which
// the loaded disk is empty.
int32_t LoadDisk(Database& database, int slot);

// Writes database.loaded back at the slot's data position, in one write: the slot's directory
// count of headers, each followed by its entry count of records from the file record list.
void WriteDiskBlock(Database& database, int slot);

// The bytes of a data block: `directory_count` headers of `disk`, each followed by its entry
// count of records. IoError when the lists are shorter than the counts ask for.
std::vector<uint8_t> EncodeDiskBlock(const LoadedDisk& disk, int directory_count);

// The text of the comment record at `position`; "" for a position below 1 or a length of 0.
// A position outside the data area, a negative length or a text past the end is an IoError.
std::string ReadComment(const Database& database, int32_t position);

// Writes the disk table's record of `slot` to its place in the file.
void WriteDiskRecord(Database& database, int slot);

// Writes the in-memory dead counter back to its place in the header (position 3 or 7).
void WriteDeadFileRecords(Database& database);
void WriteDeadBytes(Database& database);

// Appends `bytes` at the end of the file (position LOF + 1) and returns that position.
// IoError when the file has grown past what a stored int32 position can reach.
int32_t AppendToDatabase(Database& database, const std::vector<uint8_t>& bytes);

}  // namespace qb
