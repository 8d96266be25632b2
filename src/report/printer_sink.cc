#include "report/printer_sink.h"

#include <cstdlib>

namespace qb {
namespace {

constexpr size_t kFlushSize = size_t{64} << 10;

}  // namespace

std::string PrintCommand() {
  const char* command = std::getenv(kPrintCommandVariable);
  return command != nullptr && *command != '\0' ? command : "lp";
}

PrinterSink::PrinterSink(const std::string& command) : pipe_(command) {}

void PrinterSink::Line(std::string_view text) {
  buffer_ += text;
  buffer_ += kReportLineEnd;
  if (buffer_.size() >= kFlushSize) Flush();
}

void PrinterSink::NewPage() {
  buffer_ += kFormFeed;
}

void PrinterSink::Flush() {
  if (buffer_.empty()) return;
  pipe_.Write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

void PrinterSink::Finish() {
  Flush();
  pipe_.Finish();
}

}  // namespace qb
