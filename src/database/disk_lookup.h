// The slot of a disk name in use and the first free slot, as the scans of the disk table find
// them, for a writer that adds many disks to one open database: built once from the table,
// then told of each slot it writes, so each question costs the same at any catalogue size. It
// reads the names from the database's table, which must be the one it was built from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"

namespace qb {

class DiskLookup {
 public:
  explicit DiskLookup(const Database& database);

  // The lowest slot in use holding `disk_name` (padded to its width); 0 when none does.
  int InUse(const std::string& disk_name) const;
  // The lowest free slot; 0 when the database is full.
  int FirstFree();
  // `slot` changed from `before` to `after` (which the table now holds).
  void Written(int slot, const DiskRecord& before, const DiskRecord& after);

 private:
  // Slots in use by name, open addressing: 0 an empty bucket, kGone one whose slot left.
  static constexpr int16_t kGone = -1;
  size_t Bucket(std::string_view name) const;
  void Insert(int slot);
  void Remove(int slot, std::string_view name);
  void Rebuild();

  const Database& database_;
  std::vector<int16_t> buckets_;
  size_t filled_ = 0;       // buckets not empty, gone ones included
  std::vector<bool> free_;  // by slot - 1
  int lowest_free_ = 1;     // no free slot lies below it
};

}  // namespace qb
