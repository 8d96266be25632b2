// Where a report's lines go: a file, the printer or standard output. Each sink adds the line
// end (CR LF) itself, and says what a new page is. Every failure throws IoError.
#pragma once

#include <string_view>

namespace qb {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Line(std::string_view text) = 0;
  // After each page's footer; a file has nothing between pages.
  virtual void NewPage() {}
  // The report is complete: flushed, and for a file given its name.
  virtual void Finish() = 0;
};

inline constexpr char kReportLineEnd[] = "\r\n";
inline constexpr char kFormFeed = '\f';

}  // namespace qb
