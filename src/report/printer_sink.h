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

  void Write(std::string_view bytes) override;
  // A new page is a form feed.
  std::string_view PageEnd() const override { return kFormFeed; }
  // Ends the print job: the command's input closed, its status checked.
  void Finish() override;

 private:
  PipeToProcess pipe_;
};

}  // namespace qb
