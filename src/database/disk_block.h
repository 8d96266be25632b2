// Reading inside the open database: a disk's data block (LoadDisk) and comments (ReadComment),
// and the byte form of a block (EncodeDiskBlock). Each read moves its bytes in one call; every
// failure, a damaged block included, throws IoError for the caller to report in its own words.
// Writes go through a DatabaseEdit (database_edit.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/loaded_disk.h"

namespace qb {

// Reads the data block of the disk in `slot` (1-based), in one read, into a disk the caller
// owns; its BlockSize() is the loaded block size (20 x records + 4 x directories + the path
// lengths). A disk with no file records is not read and gives an empty disk. A block that does
// not match its disk record (counts out of range, a path longer than 144, entry counts not
// adding up to the file record count, bytes past the end) is an IoError.
LoadedDisk LoadDisk(const Database& database, int slot);
// The same into the caller's `disk`, reusing the memory of its lists (for a caller that loads
// disk after disk, as the File List does); `disk` is left empty when the load fails.
void LoadDisk(const Database& database, int slot, LoadedDisk& disk);

// The bytes of a data block: `directory_count` headers of `disk`, each followed by its entry
// count of records. IoError when the lists are shorter than the counts ask for.
std::vector<uint8_t> EncodeDiskBlock(const LoadedDisk& disk, int directory_count);

// The text of the comment record at `position`; "" for a position below 1 or a length of 0.
// A position outside the data area, a negative length or a text past the end is an IoError.
std::string ReadComment(const Database& database, int32_t position);

}  // namespace qb
