// The lines of the screen report, in ascending text order: one per file record (types 1 to
// 3) or per disk in use (types 4 and 5). They are held compactly, a fixed-width record a line
// (type 3 keeps each comment once, in one pool), and a line's text is made when it is asked
// for, so a catalogue of millions of entries fits and any line is reached at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/database.h"
#include "report/report_texts.h"

namespace qb {

inline constexpr char kScreenReportMarker[] = "<C>";

class ScreenReport {
 public:
  // Reads every disk of the in-use order and sorts the lines. Throws IoError for a block or
  // comment that cannot be read, std::bad_alloc when memory runs out.
  ScreenReport(const Database& database, ReportType type);

  ReportType type() const { return type_; }
  size_t size() const { return order_.size(); }
  // Line `index` (0-based); "" out of range.
  std::string Line(size_t index) const;

  // Line widths of the fixed-width types.
  static size_t Width(ReportType type);

 private:
  static constexpr size_t kMaxWidth = 49;
  struct FixedLine {
    char bytes[kMaxWidth];
  };
  // Type 3: the name and the comment, which follows "  <C> = " in the line when not empty.
  struct NoteLine {
    char name[12];
    uint32_t comment_length;
    uint64_t comment_at;  // in pool_
  };

  void BuildFixed(const Database& database);
  // The order of lines_[0, count).
  void Sort(size_t count);
  void BuildNotes(const Database& database);

  ReportType type_;
  size_t width_;
  std::unique_ptr<FixedLine[]> lines_;  // not zeroed when made: each line is written whole
  std::vector<NoteLine> notes_;
  std::string pool_;
  std::vector<uint32_t> order_;  // line i is lines_ or notes_ [order_[i]]
};

}  // namespace qb
