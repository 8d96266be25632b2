// The entry list of a report: one entry text per file record (types 1 to 3) or per disk in
// use (types 4 and 5), read from the open database in in-use order, and Sort texts, which
// orders them by plain byte comparison.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/database.h"
#include "report/report_texts.h"

namespace qb {

// The texts in in-use order. Not zeroed when made: each is written once, by the thread that
// reads its record.
struct EntryList {
  std::unique_ptr<EntryText[]> texts;
  size_t size = 0;

  const EntryText& operator[](size_t i) const { return texts[i]; }
};

// Reads every disk of the in-use order (each block once). Throws IoError for a block that
// cannot be read, std::bad_alloc when the list does not fit in memory.
EntryList BuildReportEntries(const Database& database, ReportType type);

// The entries in report order: the texts as read, and the order to list them in.
struct SortedEntries {
  EntryList texts;
  std::vector<uint32_t> order;  // indexes into texts

  size_t size() const { return order.size(); }
  const EntryText& operator[](size_t i) const { return texts[order[i]]; }
};

// Sorts the texts ascending (Sort texts, sort_texts.h).
SortedEntries SortEntries(EntryList texts);

// The entries a report of `type` lists: file records or disks in use.
int64_t ReportEntryCount(const Database& database, ReportType type);

}  // namespace qb
