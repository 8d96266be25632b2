#include "report/blocks_in_parallel.h"

#include <algorithm>

#include "database/records.h"
#include "report/in_parallel.h"

namespace qb {

std::vector<size_t> RecordStarts(const Database& database) {
  std::vector<size_t> starts(database.in_use_order.size() + 1);
  for (size_t k = 0; k < database.in_use_order.size(); ++k) {
    // A count out of range has no place: reading that block fails.
    const int32_t records = database.disk(database.in_use_order[k]).file_record_count;
    const bool usable = records >= 0 && records <= kMaxListCount;
    starts[k + 1] = starts[k] + (usable ? static_cast<size_t>(records) : 0);
  }
  return starts;
}

void ReadBlocksInParallel(
    const Database& database, const std::vector<size_t>& starts,
    const std::function<void(int slot, const std::vector<BlockReader::Entry>& entries,
                             size_t first)>& each) {
  const size_t records = starts.back();
  const int parts = PartsFor(records);
  InParallel(parts, [&](int part) {
    // The disks whose first record falls in the part's share of the records.
    const auto [first, end] = PartRange(records, parts, part);
    const auto disk_at = [&](size_t record) {
      return static_cast<size_t>(std::lower_bound(starts.begin(), starts.end() - 1, record) -
                                 starts.begin());
    };
    const size_t end_disk = end == records ? starts.size() - 1 : disk_at(end);
    BlockReader reader(database);
    for (size_t k = disk_at(first); k < end_disk; ++k) {
      const int16_t slot = database.in_use_order[k];
      if (database.disk(slot).file_record_count == 0) continue;
      // Entries hands out exactly the disk's file record count, or throws.
      each(slot, reader.Entries(slot), starts[k]);
    }
  });
}

}  // namespace qb
