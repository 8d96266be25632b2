// One disk's data block in memory: its directory headers and its file records in block order,
// as LoadDisk reads it (disk_block.h) and cataloguing builds it. Whoever loads or builds one
// owns it; the open database holds none.
#pragma once

#include <cstdint>
#include <vector>

#include "database/records.h"

namespace qb {

// Lists are 0-based here; the record numbered j in the forms' 1-based terms is files[j - 1].
struct LoadedDisk {
  std::vector<DirectoryHeader> directories;
  std::vector<FileRecord> files;

  // Index into `directories` of the header that file record `index` (0-based) belongs to,
  // found by counting entry counts; -1 when the headers do not reach that far.
  int DirectoryIndexOf(int index) const;

  // The bytes the headers take in the file (fixed part and path of each): what an abandoned
  // block leaves dead besides its file records.
  int64_t HeaderBytes() const;
  // The block's size in the file: 20 x file records + HeaderBytes().
  int64_t BlockSize() const;
};

}  // namespace qb
