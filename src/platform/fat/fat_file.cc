/*
 * Reads a file by position, mapping each offset to an entry of the cluster list and from there to
 * a place in the shared storage.
 */
#include "platform/fat/fat_file.h"

#include <algorithm>

#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"

namespace qb::fat {

FatFile::FatFile(std::shared_ptr<Storage> storage, const FatGeometry& geometry,
                 std::vector<uint32_t> clusters, uint32_t size, DosStamp stamp)
    : storage_(std::move(storage)),
      geometry_(geometry),
      clusters_(std::move(clusters)),
      size_(size),
      stamp_(stamp) {}

size_t FatFile::ReadAt(uint64_t offset, uint8_t* out, size_t count) {
  // This test also keeps the subtraction below from wrapping around.
  if (offset >= size_) return 0;
  count = static_cast<size_t>(std::min<uint64_t>(count, size_ - offset));
  const uint32_t cluster_bytes = geometry_.ClusterBytes();
  size_t done = 0;
  while (done < count) {
    const uint64_t at = offset + done;
    size_t index = static_cast<size_t>(at / cluster_bytes);
    if (index >= clusters_.size()) {
      throw DosError("damaged cluster chain", dos::kGeneralFailure);
    }
    // Runs of consecutive clusters are read in one go.
    size_t last = index;
    // A cluster joins the run only if it starts before the end of the request. With 1024-byte
    // clusters 5, 6, 9 and 2000 bytes wanted at 1000, the first pass reads 1048 bytes from
    // clusters 5 and 6, the second 952 from cluster 9.
    const uint64_t want_end = offset + count;
    while (last + 1 < clusters_.size() && clusters_[last + 1] == clusters_[last] + 1 &&
           uint64_t{last + 1} * cluster_bytes < want_end) {
      ++last;
    }
    const uint64_t within = at % cluster_bytes;
    const uint64_t run_bytes = uint64_t{last - index + 1} * cluster_bytes - within;
    const size_t n = static_cast<size_t>(std::min<uint64_t>(run_bytes, count - done));
    storage_->Read(geometry_.ClusterOffset(clusters_[index]) + within, out + done, n);
    done += n;
  }
  return count;
}

}  // namespace qb::fat
