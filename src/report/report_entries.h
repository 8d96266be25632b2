// The entry list of a report: one entry text per file record (types 1 to 3) or per disk in
// use (types 4 and 5), read from the open database in in-use order, and Sort texts, which
// orders them by plain byte comparison.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "database/database.h"
#include "report/report_texts.h"

namespace qb {

// Reads every disk of the in-use order (each block once). Throws IoError for a block that
// cannot be read, std::bad_alloc when the list does not fit in memory.
std::vector<EntryText> BuildReportEntries(const Database& database, ReportType type);

// Ascending byte order. Equal texts are identical, so any correct sort gives the one result;
// std::sort stays n log n on input that is already sorted or reversed.
inline void SortTexts(std::vector<EntryText>& texts) {
  std::sort(texts.begin(), texts.end(), EntryLess);
}

// The entries a report of `type` lists: file records or disks in use.
int64_t ReportEntryCount(const Database& database, ReportType type);

}  // namespace qb
