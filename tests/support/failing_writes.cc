#include "support/failing_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <system_error>

namespace qb::testing {

namespace fs = std::filesystem;

FileSizeLimit::FileSizeLimit(rlim_t limit) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved_;
  limited.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, old_handler_);
}

WritesRefused::WritesRefused(const std::string& path) {
  const fs::path file = fs::canonical(path);
  // Collected first: the listing holds a descriptor of its own while it runs.
  std::vector<int> descriptors;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == file) descriptors.push_back(std::stoi(entry.path().filename()));
  }
  for (int fd : descriptors) {
    const int original = dup(fd);
    const int read_only = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (original < 0 || read_only < 0 || dup2(read_only, fd) < 0) {
      if (original >= 0) close(original);
      if (read_only >= 0) close(read_only);
      continue;
    }
    close(read_only);
    saved_.emplace_back(fd, original);
  }
}

void WritesRefused::Lift() {
  for (const auto& [fd, original] : saved_) {
    dup2(original, fd);
    close(original);
  }
  saved_.clear();
}

}  // namespace qb::testing
