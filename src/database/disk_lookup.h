// The slot of a disk name in use and the first free slot, as the scans of the disk table find
// them, for a writer that adds many disks to one open database: built once from the table,
// then told of each slot it writes, so each question costs the same at any catalogue size.
#pragma once

#include <set>
#include <string>
#include <unordered_map>

#include "database/database.h"

namespace qb {

class DiskLookup {
 public:
  explicit DiskLookup(const Database& database);

  // The lowest slot in use holding `disk_name` (padded to its width); 0 when none does.
  int InUse(const std::string& disk_name) const;
  // The lowest free slot; 0 when the database is full.
  int FirstFree() const;
  // `slot` changed from `before` to `after`.
  void Written(int slot, const DiskRecord& before, const DiskRecord& after);

 private:
  void Take(int slot, const DiskRecord& record);

  std::unordered_map<std::string, std::set<int>> in_use_;
  std::set<int> free_;
};

}  // namespace qb
