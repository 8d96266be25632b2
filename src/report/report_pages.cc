/*
 * Lays sorted entries out as numbered pages and hands them to a sink in order. WriteReportPages
 * counts the pages, then works in rounds: each part fills its own string with a run of consecutive
 * pages through one shared, read-only PageWriter, and the calling thread writes the strings out in
 * part order. The sink is thus called from one thread only and needs no lock. Page and entry
 * numbers count from 1.
 */
#include "report/report_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "database/disk_block.h"
#include "report/in_parallel.h"

namespace qb {
namespace {

struct Titles {
  const char* columns;
  const char* underline;
};

// Exactly as the reports have always printed them, "Fress Space" and "Free  Space" included.
constexpr Titles kTitles[] = {
    {"  File  Name      Date        Disk         File  Name      Date        Disk",
     " ============  ==========  ===========    ============  ==========  ==========="},
    {"    Disk       File Name       Date          Disk       File Name      Date",
     " ===========  ============  ==========    ===========  ============  =========="},
    {"  File Name       Date        Disk", " ============  ==========  =========== "},
    {"    Disk      Free Space       Disk      Fress Space      Disk      Free Space ",
     " =========== ============   =========== ============   =========== ============"},
    {"  Free Space     Disk        Free Space     Disk        Free  Space    Disk    ",
     " ============ ===========   ============ ===========   ============ ==========="},
};

int Columns(ReportType type) {
  switch (type) {
    case ReportType::kNamesByName:
    case ReportType::kNamesByDisk:
      return 2;
    case ReportType::kNamesAndComments:
      return 1;
    default:
      return 3;
  }
}

// Each page is made on its own from the entries, so pages can be made on several threads.
class PageWriter {
 public:
  // The entries, the database and the bytes behind `page_end` are referred to, not copied, and
  // must outlive the writer; the heading is used up here.
  PageWriter(ReportType type, int body_lines, const SortedEntries& entries,
             const ReportHeading& heading, const Database& database, std::string_view page_end)
      : type_(type),
        p_(body_lines),
        entries_(entries),
        width_(EntryWidth(type)),
        database_(database),
        page_end_(page_end) {
    const std::string t =
        std::string(heading.database_name) + " Contents on " + std::string(heading.date);
    // The table is in enum order, and the enum starts at 1.
    const Titles& titles = kTitles[static_cast<int>(type_) - 1];
    for (const std::string& line :
         {std::string(22, ' ') + t, std::string(20, ' ') + std::string(t.size() + 4, '='),
          std::string(), std::string(titles.columns), std::string(titles.underline)}) {
      header_ += line;
      header_ += kReportLineEnd;
    }
  }

  // Appends page g of m to `out`.
  void Page(int64_t g, int64_t m, std::string& out) const {
    out += header_;
    if (type_ == ReportType::kNamesAndComments) {
      CommentBody(g, out);
    } else {
      ColumnBody(g, out);
    }
    out += kReportLineEnd;
    out.append(30, ' ');
    out += "Page " + std::to_string(g) + " of " + std::to_string(m);
    out += kReportLineEnd;
    out += page_end_;
  }

 private:
  // Entry i (1-based); empty beyond the last.
  std::string_view Entry(int64_t i) const {
    if (i < 1 || i > static_cast<int64_t>(entries_.size())) return {};
    return {entries_[static_cast<size_t>(i - 1)].data(), width_};
  }

  // Each line is put together on its own first: a report has millions of them.
  void ColumnBody(int64_t g, std::string& out) const {
    const int columns = Columns(type_);
    const std::string_view gap = columns == 2 ? "    " : "   ";
    // Entries run down the columns: with 2 columns and P 50, page 2 starts at 101, and its first
    // line shows 101 and 151.
    const int64_t first = (g - 1) * columns * p_ + 1;
    // Room for three full-width entries, 123 bytes; the lines made here take at most 81, as three
    // columns hold only the 24-byte disk entries.
    char line[1 + 3 * (3 + kEntryWidth) + 2];
    for (int64_t i = first; i < first + p_; ++i) {
      char* at = line;
      *at++ = ' ';
      for (int c = 0; c < columns; ++c) {
        if (c > 0) at = std::copy(gap.begin(), gap.end(), at);
        const std::string_view entry = Entry(i + c * p_);
        at = std::copy(entry.begin(), entry.end(), at);
      }
      *at++ = '\r';
      *at++ = '\n';
      out.append(line, static_cast<size_t>(at - line));
    }
  }

  void CommentBody(int64_t g, std::string& out) const {
    // An entry takes two lines, so a page holds P/2 of them. Multiplying before halving keeps an
    // odd P from losing or repeating an entry: with P 5, page 1 lists 1 and 2, page 2 lists 3 to
    // 5.
    for (int64_t k = (g - 1) * p_ / 2 + 1; k <= g * p_ / 2; ++k) {
      if (k > static_cast<int64_t>(entries_.size())) {
        // Two empty lines stand for a missing entry, so the footer keeps its place.
        out += kReportLineEnd;
        out += kReportLineEnd;
        continue;
      }
      const EntryText& e = entries_[static_cast<size_t>(k - 1)];
      const int slot = Type3Slot(e);
      out += ' ';
      out.append(e.data(), 12);
      out += "  ";
      out.append(e.data() + kType3DateAt, 10);
      out += "  ";
      // The slot was read back from text, so its range is checked before it is used as an index;
      // otherwise 11 blanks take the place of the name.
      if (slot >= 1 && slot <= database_.slot_count) {
        out += database_.disk(slot).disk_name.view();
      } else {
        out.append(11, ' ');
      }
      out += kReportLineEnd;
      const int32_t position = Type3CommentPosition(e);
      if (position > 0) {
        out += "      <C> = ";
        out += ReadComment(database_, position);
      }
      out += kReportLineEnd;
    }
  }

  ReportType type_;
  int64_t p_;
  const SortedEntries& entries_;
  size_t width_;
  const Database& database_;
  std::string_view page_end_;
  std::string header_;  // the five lines every page begins with
};

// Pages are handed on about a megabyte at a time.
constexpr int64_t kBatchBytes = int64_t{1} << 20;

}  // namespace

// For P 50, 250 names give 250 / 100 + 1 = 3 pages; 60 entries with comments take 120 lines, so
// 120 / 50 + 1 = 3.
int64_t ReportPageCount(ReportType type, int64_t entry_count, int body_lines) {
  const int64_t p = body_lines;
  switch (type) {
    case ReportType::kNamesByName:
    case ReportType::kNamesByDisk:
      return entry_count / (2 * p) + 1;
    case ReportType::kNamesAndComments:
      return 2 * entry_count / p + 1;
    default:
      return entry_count / (3 * p) + 1;
  }
}

void WriteReportPages(ReportType type, int body_lines, const SortedEntries& entries,
                      const ReportHeading& heading, const Database& database, ReportSink& sink) {
  const PageWriter writer(type, body_lines, entries, heading, database, sink.PageEnd());
  const int64_t m = ReportPageCount(type, static_cast<int64_t>(entries.size()), body_lines);
  // A batch of pages per part, made at once; then handed on in order.
  const int64_t page_bytes = (int64_t{body_lines} + 7) * 84;
  // For P 50 a page is reckoned at 57 * 84 = 4788 bytes, so a batch is 219 pages; a very long page
  // still gets a batch of 1.
  const int64_t batch = std::max<int64_t>(1, kBatchBytes / page_bytes);
  const int parts = PartsFor(entries.size());
  std::vector<std::string> batches(static_cast<size_t>(parts));
  // With 3 parts and a batch of 219, a round covers 657 pages: part 0 makes 1 to 219, part 1 makes
  // 220 to 438.
  for (int64_t g = 1; g <= m; g += batch * parts) {
    InParallel(parts, [&](int part) {
      std::string& out = batches[part];
      out.clear();
      const int64_t first = g + part * batch;
      for (int64_t k = first; k < first + batch && k <= m; ++k) writer.Page(k, m, out);
    });
    for (const std::string& out : batches) {
      // In the last round, parts that would start beyond page m leave their string empty.
      if (!out.empty()) sink.Write(out);
    }
  }
}

}  // namespace qb
