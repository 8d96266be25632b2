// SortRecords: the one sort of the catalogue, an explicit-stack quicksort with the last
// element of each range as pivot. It is not stable, and the order it leaves equal keys in is
// part of what users see (two disks with the same free space), so that order is kept exactly.
// A run whose keys all differ has one sorted order, whatever the sort, so it is sorted in
// n log n; a run with repeated keys gets the procedure's own order (quicksort_order.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "database/database.h"
#include "database/records.h"

namespace qb {

enum class SortKey { kFile, kName, kSpace };

// The procedure itself, step by step, over elements 1..n, given the key of element k (a byte
// string) and a swap of two elements. Keys are compared as byte strings. Quadratic on a run
// that is already in order: the sorts below give its result faster.
template <typename KeyAt, typename Swap>
void SortRecordsBy(int n, KeyAt key_at, Swap swap);

// Key "file": the file records of one directory, by their 12-character file names.
void SortRecords(std::span<FileRecord> records);

// Keys "name" and "space" over a list of disk records: by disk name, or by the free space
// written as an 8-character right-justified number.
void SortRecords(std::span<DiskRecord> disks, SortKey key);

// The same over the disks in use (the in-use order): the disk records move between the slots;
// the in-use order itself stays as it is.
void SortRecords(Database& database, SortKey key);

// The "space" key text of a free space: " 360" right-justified in 8, "-1" likewise.
std::string SpaceSortKey(int16_t free_space);

}  // namespace qb

#include "database/sort_records_inl.h"
