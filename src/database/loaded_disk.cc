/*
 * Works out positions and sizes within a block from its headers alone.
 */
#include "database/loaded_disk.h"

#include <algorithm>

namespace qb {

int LoadedDisk::DirectoryIndexOf(int index) const {
  int first = 0;
  for (size_t d = 0; d < directories.size(); ++d) {
    // A negative count is taken as 0. With counts 3, 0 and 2, record 3 belongs to header 2.
    first += std::max<int>(directories[d].entry_count, 0);
    if (index < first) return static_cast<int>(d);
  }
  return -1;
}

int64_t LoadedDisk::HeaderBytes() const {
  int64_t bytes = 0;
  for (const DirectoryHeader& header : directories) bytes += header.StoredSize();
  return bytes;
}

int64_t LoadedDisk::BlockSize() const {
  return int64_t{kFileRecordSize} * static_cast<int64_t>(files.size()) + HeaderBytes();
}

}  // namespace qb
