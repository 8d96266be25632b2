/*
 * Answers name and free-slot questions from a hash table and a list of flags instead of scanning
 * the disk table. Rebuild fills both from the table, and Written keeps them in step afterwards. It
 * must be called after each slot change, once the table holds the new record, because names are
 * compared there and not stored here.
 */
#include "database/disk_lookup.h"

#include <algorithm>
#include <bit>

namespace qb {

DiskLookup::DiskLookup(const Database& database) : database_(database) {
  Rebuild();
}

void DiskLookup::Rebuild() {
  const int slots = database_.slot_count;
  // A power of two, so a mask can wrap the probes, and at least twice the slots: 100 slots give
  // 256 buckets.
  buckets_.assign(std::bit_ceil(size_t{2} * static_cast<size_t>(std::max(slots, 32))), 0);
  filled_ = 0;
  free_.assign(static_cast<size_t>(slots), false);
  lowest_free_ = 1;
  for (int slot = 1; slot <= slots; ++slot) {
    if (database_.disk(slot).IsFree()) {
      free_[slot - 1] = true;
    } else {
      Insert(slot);
    }
  }
}

size_t DiskLookup::Bucket(std::string_view name) const {
  uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (const char ch : name) hash = (hash ^ static_cast<uint8_t>(ch)) * 1099511628211u;
  return static_cast<size_t>(hash) & (buckets_.size() - 1);
}

void DiskLookup::Insert(int slot) {
  size_t at = Bucket(database_.disk(slot).disk_name);
  while (buckets_[at] > 0) at = (at + 1) & (buckets_.size() - 1);
  // A gone bucket that is reused was already counted.
  if (buckets_[at] == 0) ++filled_;
  buckets_[at] = static_cast<int16_t>(slot);
}

void DiskLookup::Remove(int slot, std::string_view name) {
  for (size_t at = Bucket(name); buckets_[at] != 0; at = (at + 1) & (buckets_.size() - 1)) {
    if (buckets_[at] == slot) {
      // Emptying the bucket instead would end the probe early for names placed further along.
      buckets_[at] = kGone;
      return;
    }
  }
}

// The probe runs on to an empty bucket, since a repeated name may have its lowest slot later in
// the chain.
int DiskLookup::InUse(const std::string& disk_name) const {
  int lowest = 0;
  for (size_t at = Bucket(disk_name); buckets_[at] != 0; at = (at + 1) & (buckets_.size() - 1)) {
    const int slot = buckets_[at];
    if (slot > 0 && (lowest == 0 || slot < lowest) && database_.disk(slot).disk_name == disk_name) {
      lowest = slot;
    }
  }
  return lowest;
}

int DiskLookup::FirstFree() {
  while (lowest_free_ <= static_cast<int>(free_.size()) && !free_[lowest_free_ - 1]) ++lowest_free_;
  return lowest_free_ <= static_cast<int>(free_.size()) ? lowest_free_ : 0;
}

void DiskLookup::Written(int slot, const DiskRecord& before, const DiskRecord& after) {
  // The old name has to come from `before`, as the table no longer holds it.
  if (!before.IsFree()) Remove(slot, before.disk_name);
  free_[slot - 1] = after.IsFree();
  if (after.IsFree()) {
    lowest_free_ = std::min(lowest_free_, slot);
    return;
  }
  // Gone buckets count as filled: the table is made again before probes could run long.
  if ((filled_ + 1) * 4 > buckets_.size() * 3) {
    // This enters `slot` too, reading it from the table, and drops the gone buckets.
    Rebuild();
  } else {
    Insert(slot);
  }
}

}  // namespace qb
