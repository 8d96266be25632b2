// The report file beside the database: its name, and the sink that writes it as a new file
// that replaces the previous report only once it is complete, so a failed run leaves the last
// report as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/database_session.h"
#include "platform/host/new_file.h"
#include "report/report_sink.h"

namespace qb {

// The database directory, then the database file's name as it is spelled on disk up to and
// including its first dot, then "rpt": sample.qbw gives sample.rpt, SAMPLE.QBW SAMPLE.rpt.
std::string ReportFileName(const DatabaseSession& session);

class ReportFileSink : public ReportSink {
 public:
  // Throws IoError when no file can be made there.
  explicit ReportFileSink(const std::string& path);

  void Write(std::string_view bytes) override;
  // Makes the file durable and gives it its name (replacing the last report).
  void Finish() override;

 private:
  NewFile file_;
  int64_t position_ = 1;
  int64_t written_back_ = 0;  // in units of the write-back step
};

}  // namespace qb
