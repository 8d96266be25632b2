// The shell's `report` command: the report file's exact bytes on standard output, or with
// --screen the screen report's lines (UTF-8, one a line). The type and the printlines per page
// default to quillbxd.cfg in the current directory, else type 1 and 60 lines.
#pragma once

#include <optional>
#include <string>

namespace qb {

struct ReportOptions {
  std::string database_path;
  std::optional<int> type;   // 1..5, checked by the caller
  std::optional<int> lines;  // printlines per page, 7..32767, checked by the caller
  bool screen = false;
};

// The exit status: 0 done, 1 a message on standard error.
int ReportCommand(const ReportOptions& options);

}  // namespace qb
