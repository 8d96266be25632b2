// Ways to make writes to a file fail, for tests of what a failed write leaves behind: a limit
// on the size files may grow to (writes past it fail with EFBIG), and a file whose open
// descriptors all refuse writes, as if it had been reopened read-only.
#pragma once

#include <sys/resource.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/host/binary_file.h"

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

// Counts the writes, truncations and syncs made to files whose path contains `path_part` while
// it lives, and makes the n-th (from 1) throw IoError(EIO) without changing anything. kFail:
// the calls after it work again, as after one bad sector (`also`, when above n, fails too: a
// second fault, say in the undo of the first). kStop: every later call throws too, as if the
// program had been killed there, so the file stays as a kill would leave it (the undo of an
// edit included). An n of 0 with kFail fails nothing and only counts. One at a time.
class WriteFaults {
 public:
  enum class Mode { kFail, kStop };
  WriteFaults(std::string path_part, int n, Mode mode, int also = 0);
  ~WriteFaults();
  WriteFaults(const WriteFaults&) = delete;
  WriteFaults& operator=(const WriteFaults&) = delete;

  // The calls counted so far; fewer than n means the fault was never reached.
  int count() const { return count_; }
  bool reached() const { return count_ >= n_; }
  // Each call counted, in order: 'w' a write, 't' a truncation, 's' a sync.
  const std::string& calls() const { return calls_; }

 private:
  static void Hook(const std::string& path, WriteCall call);

  std::string path_part_;
  int n_;
  Mode mode_;
  int also_;
  int count_ = 0;
  std::string calls_;
};

}  // namespace qb::testing
