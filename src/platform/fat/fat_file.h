// One file of a FAT volume, read by position through its cluster chain. It keeps the volume's
// storage alive, so it outlives the volume object; the archive readers and the restore read
// diskette files through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/fat/boot_sector.h"
#include "platform/fat/fat_name.h"
#include "platform/fat/storage.h"

namespace qb::fat {

class FatFile {
 public:
  // `clusters` may be shorter than `size` needs when the chain is damaged; reading past the
  // clusters it has then fails.
  FatFile(std::shared_ptr<Storage> storage, const FatGeometry& geometry,
          std::vector<uint32_t> clusters, uint32_t size, DosStamp stamp = {});

  uint64_t Size() const { return size_; }
  // The date and time of its directory entry.
  DosStamp stamp() const { return stamp_; }
  // Reads up to `count` bytes at `offset`; returns how many, fewer only at the end of the file
  // (0 at or past it). A damaged chain or a failed read throws DosError.
  size_t ReadAt(uint64_t offset, uint8_t* out, size_t count);

 private:
  std::shared_ptr<Storage> storage_;
  FatGeometry geometry_;
  std::vector<uint32_t> clusters_;
  uint32_t size_;
  DosStamp stamp_;
};

}  // namespace qb::fat
