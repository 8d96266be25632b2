// The printer: report lines to the standard input of the print command the user set in
// QUILLBOX_PRINT_COMMAND (default "lp"), CR LF after each line and a form feed for each new
// page. A command that cannot start or ends with a non-zero status is a failed report.
#pragma once

#include <string>
#include <string_view>

#include "platform/host/pipe_to_process.h"
#include "report/report_sink.h"

namespace qb {

inline constexpr char kPrintCommandVariable[] = "QUILLBOX_PRINT_COMMAND";

// The command from the environment; "lp" when it is unset or empty.
std::string PrintCommand();

class PrinterSink : public ReportSink {
 public:
  // Starts the command; throws IoError when it cannot be started.
  explicit PrinterSink(const std::string& command);

  void Line(std::string_view text) override;
  void NewPage() override;
  // Ends the print job: the command's input closed, its status checked.
  void Finish() override;

 private:
  void Flush();

  PipeToProcess pipe_;
  std::string buffer_;
};

}  // namespace qb
