#include "database/sort_records.h"

#include <cstdio>
#include <string_view>

namespace qb {

void SortRecords(std::span<FileRecord> records) {
  SortRecordsBy(
      static_cast<int>(records.size()),
      [&](int k) { return std::string_view(records[k - 1].file_name); },
      [&](int a, int b) { std::swap(records[a - 1], records[b - 1]); });
}

std::string SpaceSortKey(int16_t free_space) {
  char text[16];
  // A number is written with a leading blank when not negative.
  std::snprintf(text, sizeof text, free_space < 0 ? "%d" : " %d", free_space);
  std::string key = text;
  return std::string(key.size() < 8 ? 8 - key.size() : 0, ' ') + key;
}

void SortRecords(Database& database, SortKey key) {
  auto disk_at = [&](int k) -> DiskRecord& {
    return database.disks[database.in_use_order[k - 1] - 1];
  };
  auto swap = [&](int a, int b) { std::swap(disk_at(a), disk_at(b)); };
  const int n = database.disks_in_use_count;
  if (key == SortKey::kSpace) {
    SortRecordsBy(
        n, [&](int k) { return SpaceSortKey(disk_at(k).free_space); }, swap);
  } else {
    SortRecordsBy(
        n, [&](int k) { return disk_at(k).disk_name; }, swap);
  }
}

}  // namespace qb
