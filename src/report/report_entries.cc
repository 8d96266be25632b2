#include "report/report_entries.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "report/sort_texts.h"
#include "search/block_reader.h"

namespace qb {
SortedEntries SortEntries(std::vector<EntryText> texts) {
  SortedEntries sorted;
  sorted.texts = std::move(texts);
  const std::vector<EntryText>& t = sorted.texts;
  sorted.order = SortTexts(
      t.size(), [&t](uint32_t i) { return KeyOfText(t[i].data(), kEntryWidth); },
      [&t](uint32_t a, uint32_t b) {
        return std::memcmp(t[a].data() + 16, t[b].data() + 16, kEntryWidth - 16) < 0;
      });
  return sorted;
}

int64_t ReportEntryCount(const Database& database, ReportType type) {
  return ListsEntries(type) ? database.total_file_records : database.disks_in_use_count;
}

std::vector<EntryText> BuildReportEntries(const Database& database, ReportType type) {
  std::vector<EntryText> entries;
  // Allocated once, before any disk is read; a count that is off only costs a regrowth.
  entries.reserve(static_cast<size_t>(std::max<int64_t>(0, ReportEntryCount(database, type))));
  if (!ListsEntries(type)) {
    for (const int16_t slot : database.in_use_order) {
      const DiskRecord& disk = database.disk(slot);
      entries.push_back(DiskEntryText(type, disk.disk_name.view(), disk.free_space));
    }
    return entries;
  }
  BlockReader reader(database);
  for (const int16_t slot : database.in_use_order) {
    const DiskRecord& disk = database.disk(slot);
    if (disk.file_record_count == 0) continue;
    for (const BlockReader::Entry& entry : reader.Entries(slot)) {
      entries.push_back(FileEntryText(type, {.name = entry.name,
                                             .disk = disk.disk_name.view(),
                                             .file_date = entry.file_date(),
                                             .slot = slot,
                                             .comment_position = entry.comment_position}));
    }
  }
  return entries;
}

}  // namespace qb
