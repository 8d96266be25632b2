// The pages of a printed or file report: a five-line header (database name, date, column
// titles of the type), the body of one, two or three columns of entries, and the footer with
// "Page g of M". The pages are made a batch at a time, on several threads, and go to a sink
// in order, so a report of any size is written without being held whole.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/database.h"
#include "report/report_entries.h"
#include "report/report_sink.h"
#include "report/report_texts.h"

namespace qb {

// M: always at least 1; an exact multiple of a page adds a page of empty places. `body_lines`
// (P) must be above 0.
int64_t ReportPageCount(ReportType type, int64_t entry_count, int body_lines);

struct ReportHeading {
  std::string_view database_name;  // as the main window shows it
  std::string_view date;           // today, MM-DD-YYYY
};

// Writes every page of `entries` in their order. Type 3 reads the disk names and the comments
// from `database` (IoError when a comment cannot be read); the sink throws IoError when a line
// cannot be written.
void WriteReportPages(ReportType type, int body_lines, const SortedEntries& entries,
                      const ReportHeading& heading, const Database& database, ReportSink& sink);

}  // namespace qb
