/*
 * Reads the print command from the environment and forwards the report's bytes, unchanged and in
 * call order, to that command's pipe.
 */
#include "report/printer_sink.h"

#include <cstdlib>

namespace qb {

std::string PrintCommand() {
  const char* command = std::getenv(kPrintCommandVariable);
  return command != nullptr && *command != '\0' ? command : "lp";
}

PrinterSink::PrinterSink(const std::string& command) : pipe_(command) {}

void PrinterSink::Write(std::string_view bytes) {
  pipe_.Write(bytes.data(), bytes.size());
}

void PrinterSink::Finish() {
  pipe_.Finish();
}

}  // namespace qb
