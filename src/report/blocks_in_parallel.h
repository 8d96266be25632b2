// The file records of every disk in use, read on several threads: the disks of the in-use
// order are shared into runs of about as many records each, and each run is read by a block
// reader of its own. Every record has its place in the list of all records in in-use order
// (block order within a disk), so the parts fill one list without waiting for one another.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "database/database.h"
#include "search/block_reader.h"

namespace qb {

// The places in that list: the first record of the k-th disk of the in-use order is at
// starts[k]; starts.back() is the number of records.
std::vector<size_t> RecordStarts(const Database& database);

// Calls each(slot, entries, first) for every disk in use with file records, `first` being
// the place of its first record; calls for different disks may come at once, from several
// threads. Throws IoError for a block that cannot be read (and what `each` throws).
void ReadBlocksInParallel(
    const Database& database, const std::vector<size_t>& starts,
    const std::function<void(int slot, const std::vector<BlockReader::Entry>& entries,
                             size_t first)>& each);

}  // namespace qb
