/*
 * Reads, changes and walks FAT entries in a memory copy of the table; nothing here writes to
 * storage. Set changes the bytes and notes their offsets, and DirtySectors later turns those
 * offsets into sector starts for the caller to write out. Follow builds on Get and checks each
 * link before using it as an index.
 */
#include "platform/fat/fat_table.h"

#include "base/little_endian.h"

namespace qb::fat {

FatTable::FatTable(int fat_bits, uint32_t max_cluster, std::vector<uint8_t> bytes)
    : bits_(fat_bits),
      max_cluster_(max_cluster),
      end_of_chain_(fat_bits == 12 ? 0xFF8 : 0xFFF8),
      bytes_(std::move(bytes)) {}

uint32_t FatTable::Get(uint32_t cluster) const {
  if (bits_ == 16) return GetUint16(bytes_.data() + size_t{cluster} * 2);
  // A FAT12 entry takes one and a half bytes: cluster 2 starts at byte 3 and uses the low 12 bits
  // of the word, cluster 3 starts at byte 4 and uses the high 12.
  const uint32_t word = GetUint16(bytes_.data() + cluster + cluster / 2);
  return (cluster & 1) ? word >> 4 : word & 0xFFF;
}

void FatTable::Set(uint32_t cluster, uint32_t value) {
  if (!IsLink(cluster)) return;  // never touch the reserved entries 0 and 1
  if (bits_ == 16) {
    const size_t at = size_t{cluster} * 2;
    PutUint16(bytes_.data() + at, static_cast<uint16_t>(value));
    dirty_bytes_.insert({at, at + 1});
    return;
  }
  const size_t at = cluster + cluster / 2;
  uint16_t word = GetUint16(bytes_.data() + at);
  if (cluster & 1) {
    word = static_cast<uint16_t>((word & 0x000F) | ((value & 0xFFF) << 4));
  } else {
    word = static_cast<uint16_t>((word & 0xF000) | (value & 0xFFF));
  }
  PutUint16(bytes_.data() + at, word);
  // Both bytes are noted because an entry can straddle sectors: cluster 341 starts at byte 511, so
  // with 512-byte sectors two sectors become dirty.
  dirty_bytes_.insert({at, at + 1});
}

uint32_t FatTable::CountFree() const {
  uint32_t free = 0;
  for (uint32_t c = 2; c <= max_cluster_; ++c) free += Get(c) == 0;
  return free;
}

FatTable::Chain FatTable::Follow(uint32_t first, uint32_t limit) const {
  Chain chain;
  if (!IsLink(first)) {
    chain.intact = false;
    return chain;
  }
  std::vector<bool> seen(size_t{max_cluster_} + 1, false);
  uint32_t cluster = first;
  while (chain.clusters.size() < limit) {
    // A chain 2, 3, 2 ends here with clusters 2 and 3 kept; without this check a loop would run on
    // until the limit.
    if (seen[cluster]) {
      chain.intact = false;
      break;
    }
    seen[cluster] = true;
    chain.clusters.push_back(cluster);
    const uint32_t next = Get(cluster);
    if (IsEndOfChain(next)) break;
    if (!IsLink(next)) {
      chain.intact = false;
      break;
    }
    cluster = next;
  }
  return chain;
}

std::set<uint64_t> FatTable::DirtySectors(uint32_t sector_bytes) const {
  std::set<uint64_t> sectors;
  // Rounds down to the sector start: byte 700 with 512-byte sectors gives 512, and the set merges
  // repeats.
  for (uint64_t at : dirty_bytes_) sectors.insert(at / sector_bytes * sector_bytes);
  return sectors;
}

}  // namespace qb::fat
