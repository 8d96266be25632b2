#include "report/report_file.h"

#include "platform/host/dos_names.h"

namespace qb {
namespace {

// A report of two million entries is about 80 MB: the disk is set to work on each part of it
// while the rest is made, so that little is left to wait for when the file is made durable.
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

ReportFileSink::ReportFileSink(const std::string& path) : file_(path) {}

void ReportFileSink::Write(std::string_view bytes) {
  file_.WriteAt(position_, bytes.data(), bytes.size());
  position_ += static_cast<int64_t>(bytes.size());
  if (position_ / kWriteBackSize != written_back_) {
    written_back_ = position_ / kWriteBackSize;
    file_.StartWriteBack();
  }
}

void ReportFileSink::Finish() {
  file_.Commit(/*replace_existing=*/true);
}

}  // namespace qb
