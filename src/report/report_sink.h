// Where a report's pages go: a file, the printer or standard output. The pages come as
// bytes, whole lines ended by CR LF, each page followed by the sink's page end; a page or
// more at a time. Every failure throws IoError.
#pragma once

#include <string_view>

namespace qb {

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  // What follows each page's footer: nothing in a file, a form feed for the printer.
  virtual std::string_view PageEnd() const { return {}; }
  // The report is complete: flushed, and for a file given its name.
  virtual void Finish() = 0;
};

inline constexpr char kReportLineEnd[] = "\r\n";
inline constexpr char kFormFeed[] = "\f";

}  // namespace qb
