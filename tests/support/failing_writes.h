// Ways to make writes to a file fail, for tests of what a failed write leaves behind: a limit
// on the size files may grow to (writes past it fail with EFBIG), and a file whose open
// descriptors all refuse writes, as if it had been reopened read-only.
#pragma once

#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

namespace qb::testing {

// Writes that would reach past `limit` bytes fail while it lives (EFBIG, the signal ignored).
// Writes below the limit and truncation still work.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

// Every descriptor this process holds open on `path` refuses writes and truncation until
// Lift() or the end of the guard: each is replaced, under its own number, by a read-only
// descriptor of the same file, so reads still work.
class WritesRefused {
 public:
  explicit WritesRefused(const std::string& path);
  ~WritesRefused() { Lift(); }
  WritesRefused(const WritesRefused&) = delete;
  WritesRefused& operator=(const WritesRefused&) = delete;

  // The descriptors given back as they were.
  void Lift();
  // How many descriptors were reached (a test that reaches none tests nothing).
  size_t count() const { return saved_.size(); }

 private:
  std::vector<std::pair<int, int>> saved_;  // the descriptor and a duplicate of the original
};

}  // namespace qb::testing
