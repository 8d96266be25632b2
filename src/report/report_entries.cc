/*
 * Builds a report's entry texts in in-use order and sorts an index over them, leaving the texts in
 * place. Disk reports are filled by one loop; file reports take each disk's first place from
 * RecordStarts and are filled by several threads. SortEntries then takes over the finished list.
 */
#include "report/report_entries.h"

#include <cstring>
#include <utility>

#include "report/blocks_in_parallel.h"
#include "report/sort_texts.h"

namespace qb {

SortedEntries SortEntries(EntryList texts) {
  SortedEntries sorted;
  sorted.texts = std::move(texts);
  const EntryList& t = sorted.texts;
  // The comparison reads only bytes 16 to 36, so it relies on the key to have settled the first
  // 16.
  sorted.order = SortTexts(
      t.size, [&t](uint32_t i) { return KeyOfText(t[i].data(), kEntryWidth); },
      [&t](uint32_t a, uint32_t b) {
        return std::memcmp(t[a].data() + 16, t[b].data() + 16, kEntryWidth - 16) < 0;
      });
  return sorted;
}

// Read from the database's counters, so it can be had even when the list itself could not be
// allocated.
int64_t ReportEntryCount(const Database& database, ReportType type) {
  return ListsEntries(type) ? database.total_file_records : database.disks_in_use_count;
}

EntryList BuildReportEntries(const Database& database, ReportType type) {
  EntryList list;
  if (!ListsEntries(type)) {
    list.size = database.in_use_order.size();
    list.texts = std::make_unique_for_overwrite<EntryText[]>(list.size);
    for (size_t k = 0; k < list.size; ++k) {
      const DiskRecord& disk = database.disk(database.in_use_order[k]);
      list.texts[k] = DiskEntryText(type, disk.disk_name.view(), disk.free_space);
    }
    return list;
  }
  const std::vector<size_t> starts = RecordStarts(database);
  list.size = starts.back();
  list.texts = std::make_unique_for_overwrite<EntryText[]>(list.size);
  EntryText* texts = list.texts.get();
  ReadBlocksInParallel(database, starts,
                       [&](int slot, const std::vector<BlockReader::Entry>& entries, size_t first) {
                         const DiskRecord& disk = database.disk(slot);
                         // Each disk's records fill their own stretch from `first`, so the threads
                         // need no lock.
                         EntryText* out = texts + first;
                         for (const BlockReader::Entry& entry : entries) {
                           *out++ =
                               FileEntryText(type, {.name = entry.name,
                                                    .disk = disk.disk_name.view(),
                                                    .file_date = entry.file_date(),
                                                    .slot = slot,
                                                    .comment_position = entry.comment_position});
                         }
                       });
  return list;
}

}  // namespace qb
