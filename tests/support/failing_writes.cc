/*
 * Three guards that make writes fail at different levels: the kernel's file size limit, the
 * process's descriptor table, and a hook that throws. Each changes state that the whole process
 * shares and puts it back in its destructor, so a guard must not outlive the part of the test it
 * is meant for.
 */
#include "support/failing_writes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/host/io_error.h"

namespace qb::testing {

namespace fs = std::filesystem;

FileSizeLimit::FileSizeLimit(rlim_t limit) {
  getrlimit(RLIMIT_FSIZE, &saved_);
  // By default SIGXFSZ ends the process, so it is ignored before the limit drops, and the
  // destructor restores the limit before the handler.
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved_;
  // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
  limited.rlim_cur = limit;
  setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, old_handler_);
}

WritesRefused::WritesRefused(const std::string& path) {
  // Resolved to an absolute path without links, to match the targets listed under /proc. Throws
  // when the file does not exist.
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
    // A failed dup2 leaves the descriptor as it was, so it is skipped and not counted.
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
    // The duplicate shares the original's open file, so its offset comes back too. Clearing the
    // list lets the destructor run after an explicit Lift.
    dup2(original, fd);
    close(original);
  }
  saved_.clear();
}

namespace {
// The hook is a static function without an object, and finds the live guard here.
WriteFaults* active_faults = nullptr;
}  // namespace

WriteFaults::WriteFaults(std::string path_part, int n, Mode mode, int also)
    : path_part_(std::move(path_part)), n_(n), mode_(mode), also_(also) {
  active_faults = this;
  SetWriteFaultHook(&WriteFaults::Hook);
}

WriteFaults::~WriteFaults() {
  SetWriteFaultHook(nullptr);
  active_faults = nullptr;
}

void WriteFaults::Hook(const std::string& path, WriteCall kind) {
  WriteFaults* faults = active_faults;
  if (faults == nullptr || path.find(faults->path_part_) == std::string::npos) return;
  // Recorded before the decision to throw, so failed calls count as well.
  faults->calls_ += kind == WriteCall::kWrite ? 'w' : kind == WriteCall::kTruncate ? 't' : 's';
  const int call = ++faults->count_;
  // With n 3 and also 5, kFail throws on calls 3 and 5 only; kStop throws from 3 on. An also of 0
  // never matches, as calls count from 1.
  if (call == faults->n_ || call == faults->also_ ||
      (faults->mode_ == Mode::kStop && call > faults->n_)) {
    throw IoError("injected write fault on " + path + " (call " + std::to_string(call) + ")", EIO);
  }
}

}  // namespace qb::testing
