#include "database/disk_lookup.h"

namespace qb {

DiskLookup::DiskLookup(const Database& database) {
  for (int slot = 1; slot <= database.slot_count; ++slot) Take(slot, database.disk(slot));
}

void DiskLookup::Take(int slot, const DiskRecord& record) {
  if (record.IsFree()) {
    free_.insert(slot);
  } else {
    in_use_[record.disk_name.str()].insert(slot);
  }
}

int DiskLookup::InUse(const std::string& disk_name) const {
  const auto found = in_use_.find(disk_name);
  return found == in_use_.end() ? 0 : *found->second.begin();
}

int DiskLookup::FirstFree() const { return free_.empty() ? 0 : *free_.begin(); }

void DiskLookup::Written(int slot, const DiskRecord& before, const DiskRecord& after) {
  if (before.IsFree()) {
    free_.erase(slot);
  } else if (const auto found = in_use_.find(before.disk_name.str()); found != in_use_.end()) {
    found->second.erase(slot);
    if (found->second.empty()) in_use_.erase(found);
  }
  Take(slot, after);
}

}  // namespace qb
