#include "report/report_file.h"

#include "platform/host/dos_names.h"

namespace qb {
namespace {

// Large writes: a report of two million entries is about 80 MB.
constexpr size_t kFlushSize = size_t{1} << 20;
constexpr int64_t kWriteBackSize = int64_t{8} << 20;

}  // namespace

std::string ReportFileName(const DatabaseSession& session) {
  const std::string on_disk = FindDosName(session.database_path);
  const size_t slash = on_disk.rfind('/');
  std::string name = slash == std::string::npos ? on_disk : on_disk.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot + 1);
  return session.database_directory + "/" + name + "rpt";
}

ReportFileSink::ReportFileSink(const std::string& path) : file_(path) {
  buffer_.reserve(kFlushSize + 4096);
}

void ReportFileSink::Line(std::string_view text) {
  buffer_ += text;
  buffer_ += kReportLineEnd;
  if (buffer_.size() >= kFlushSize) Flush();
}

void ReportFileSink::Flush() {
  if (buffer_.empty()) return;
  file_.WriteAt(position_, buffer_.data(), buffer_.size());
  position_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  // The disk works on the report while the rest of it is made.
  if (position_ / kWriteBackSize != written_back_) {
    written_back_ = position_ / kWriteBackSize;
    file_.StartWriteBack();
  }
}

void ReportFileSink::Finish() {
  Flush();
  file_.Commit(/*replace_existing=*/true);
}

}  // namespace qb
