#include "report/report_pages.h"

#include <string>

#include "database/disk_block.h"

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

class PageWriter {
 public:
  PageWriter(ReportType type, int body_lines, const SortedEntries& entries,
             const Database& database, ReportSink& sink)
      : type_(type),
        p_(body_lines),
        entries_(entries),
        width_(EntryWidth(type)),
        database_(database),
        sink_(sink) {}

  void Header(const ReportHeading& heading) {
    const std::string t =
        std::string(heading.database_name) + " Contents on " + std::string(heading.date);
    header_[0] = std::string(22, ' ') + t;
    header_[1] = std::string(20, ' ') + std::string(t.size() + 4, '=');
    const Titles& titles = kTitles[static_cast<int>(type_) - 1];
    header_[3] = titles.columns;
    header_[4] = titles.underline;
  }

  void Page(int64_t g, int64_t m) {
    for (const std::string& line : header_) sink_.Line(line);
    if (type_ == ReportType::kNamesAndComments) {
      CommentBody(g);
    } else {
      ColumnBody(g);
    }
    sink_.Line("");
    sink_.Line(std::string(30, ' ') + "Page " + std::to_string(g) + " of " + std::to_string(m));
    sink_.NewPage();
  }

 private:
  // Entry i (1-based); empty beyond the last.
  std::string_view Entry(int64_t i) const {
    if (i < 1 || i > static_cast<int64_t>(entries_.size())) return {};
    return {entries_[static_cast<size_t>(i - 1)].data(), width_};
  }

  void ColumnBody(int64_t g) {
    const int columns = Columns(type_);
    const char* gap = columns == 2 ? "    " : "   ";
    const int64_t first = (g - 1) * columns * p_ + 1;
    for (int64_t i = first; i < first + p_; ++i) {
      line_.assign(1, ' ');
      for (int c = 0; c < columns; ++c) {
        if (c > 0) line_ += gap;
        line_ += Entry(i + c * p_);
      }
      sink_.Line(line_);
    }
  }

  void CommentBody(int64_t g) {
    for (int64_t k = (g - 1) * p_ / 2 + 1; k <= g * p_ / 2; ++k) {
      if (k > static_cast<int64_t>(entries_.size())) {
        sink_.Line("");
        sink_.Line("");
        continue;
      }
      const EntryText& e = entries_[static_cast<size_t>(k - 1)];
      const int slot = Type3Slot(e);
      line_.assign(1, ' ');
      line_.append(e.data(), 12);
      line_ += "  ";
      line_.append(e.data() + kType3DateAt, 10);
      line_ += "  ";
      if (slot >= 1 && slot <= database_.slot_count) {
        line_ += database_.disk(slot).disk_name.view();
      } else {
        line_.append(11, ' ');
      }
      sink_.Line(line_);
      const int32_t position = Type3CommentPosition(e);
      sink_.Line(position > 0 ? "      <C> = " + ReadComment(database_, position) : "");
    }
  }

  ReportType type_;
  int64_t p_;
  const SortedEntries& entries_;
  size_t width_;
  const Database& database_;
  ReportSink& sink_;
  std::string header_[5];
  std::string line_;
};

}  // namespace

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
  PageWriter writer(type, body_lines, entries, database, sink);
  writer.Header(heading);
  const int64_t m = ReportPageCount(type, static_cast<int64_t>(entries.size()), body_lines);
  for (int64_t g = 1; g <= m; ++g) writer.Page(g, m);
}

}  // namespace qb
