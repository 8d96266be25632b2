// The first FAT of a volume held in memory: FAT12 and FAT16 entries read and written, free
// clusters counted, cluster chains followed with every corruption (loops, free, reserved, bad
// or out-of-range links) stopped. Changed sectors are remembered for writing to every copy.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace qb::fat {

class FatTable {
 public:
  // `bytes` is the whole first FAT; it must hold entries 0 .. max_cluster.
  FatTable(int fat_bits, uint32_t max_cluster, std::vector<uint8_t> bytes);

  uint32_t Get(uint32_t cluster) const;
  // Sets an entry of a data cluster (2 .. max), keeping the other half of a shared FAT12 byte.
  void Set(uint32_t cluster, uint32_t value);

  bool IsEndOfChain(uint32_t value) const { return value >= end_of_chain_; }
  bool IsLink(uint32_t value) const { return value >= 2 && value <= max_cluster_; }
  bool IsBad(uint32_t value) const { return value == end_of_chain_ - 1; }
  uint32_t CountFree() const;

  struct Chain {
    std::vector<uint32_t> clusters;
    bool intact = true;  // false when it stopped at a corrupt link instead of an end mark
  };
  // The clusters from `first` in order, at most `limit` of them (the walk stops there without
  // counting as damage). A cluster seen twice, or a link that is no data cluster, ends the walk
  // with `intact` false.
  Chain Follow(uint32_t first, uint32_t limit) const;

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Byte offsets within the FAT of the sectors changed by Set, with `sector_bytes` per sector.
  std::set<uint64_t> DirtySectors(uint32_t sector_bytes) const;

 private:
  int bits_;
  uint32_t max_cluster_;
  uint32_t end_of_chain_;
  std::vector<uint8_t> bytes_;
  std::set<uint64_t> dirty_bytes_;
};

}  // namespace qb::fat
