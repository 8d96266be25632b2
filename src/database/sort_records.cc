/*
 * Sorts records by a list of keys, one for each record. The overloads for files and disks build
 * the keys and hand them to SortByKeys, which works out an order of indices and moves the records
 * last, because name keys are views into those same records. The database overload sorts copies
 * and puts them back into the occupied slots, in memory only.
 */
#include "database/sort_records.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string_view>
#include <vector>

#include "database/quicksort_order.h"

namespace qb {
namespace {

// The records in the procedure's order, given each one's key (anything with <).
template <typename Record, typename Key>
void SortByKeys(std::span<Record> records, const std::vector<Key>& keys) {
  const size_t n = records.size();
  if (n < 2) return;
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  bool distinct = true;
  // Neighbours in sorted order never decrease, so a pair that is not strictly less is equal.
  for (size_t p = 1; p < n && distinct; ++p) distinct = keys[order[p - 1]] < keys[order[p]];
  if (!distinct) {
    // Equal keys share a rank, so ranks compare just as the keys do: B, A, B becomes 1, 0, 1.
    std::vector<int32_t> ranks(n);
    int32_t rank = 0;
    for (size_t p = 0; p < n; ++p) {
      if (p > 0 && keys[order[p - 1]] < keys[order[p]]) ++rank;
      ranks[order[p]] = rank;
    }
    order = QuicksortOrder(ranks);
  }
  std::vector<Record> sorted;
  sorted.reserve(n);
  for (const int32_t e : order) sorted.push_back(records[e]);
  std::copy(sorted.begin(), sorted.end(), records.begin());
}

// The 8 key bytes of a free space as one number in the same order as the text.
uint64_t PackedSpaceKey(int16_t free_space) {
  // Text order is not numeric order: a blank sorts before a minus and a minus before a digit, so 5
  // comes first, then -1, then 10.
  const std::string text = SpaceSortKey(free_space);
  uint64_t key = 0;
  for (const char c : text) key = key << 8 | static_cast<uint8_t>(c);
  return key;
}

}  // namespace

void SortRecords(std::span<FileRecord> records) {
  std::vector<std::string_view> keys;
  keys.reserve(records.size());
  // Taken by reference: a view of a loop copy's name would dangle.
  for (const FileRecord& r : records) keys.emplace_back(r.file_name);
  SortByKeys(records, keys);
}

void SortRecords(std::span<DiskRecord> disks, SortKey key) {
  // Any key other than kSpace, kFile included, sorts by disk name.
  if (key == SortKey::kSpace) {
    std::vector<uint64_t> keys;
    keys.reserve(disks.size());
    for (const DiskRecord& d : disks) keys.push_back(PackedSpaceKey(d.free_space));
    SortByKeys(disks, keys);
  } else {
    std::vector<std::string_view> keys;
    keys.reserve(disks.size());
    for (const DiskRecord& d : disks) keys.emplace_back(d.disk_name);
    SortByKeys(disks, keys);
  }
}

std::string SpaceSortKey(int16_t free_space) {
  char text[16];
  // A number is written with a leading blank when not negative.
  std::snprintf(text, sizeof text, free_space < 0 ? "%d" : " %d", free_space);
  std::string key = text;
  return std::string(key.size() < 8 ? 8 - key.size() : 0, ' ') + key;
}

void SortRecords(Database& database, SortKey key) {
  std::vector<DiskRecord> in_use;
  in_use.reserve(database.in_use_order.size());
  for (const int16_t slot : database.in_use_order) in_use.push_back(database.disk(slot));
  SortRecords(std::span<DiskRecord>(in_use), key);
  for (size_t k = 0; k < in_use.size(); ++k) database.disk(database.in_use_order[k]) = in_use[k];
}

}  // namespace qb
