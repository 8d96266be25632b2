/*
 * Reads archive bytes by absolute position from memory or from a host file. Neither source keeps a
 * current position, so reads may come in any order, and a short count marks the end of the data.
 */
#include "disk/archive/archive_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/host/io_error.h"

namespace qb::archive {

size_t MemoryArchiveInput::ReadAt(uint64_t offset, uint8_t* buffer, size_t count) {
  // Also keeps the subtraction below from wrapping; with 100 bytes, 29 asked for at 96 gives 4.
  if (offset >= bytes_.size()) return 0;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, bytes_.size() - offset));
  std::memcpy(buffer, bytes_.data() + offset, n);
  return n;
}

HostFileArchiveInput::HostFileArchiveInput(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw IoError("Cannot open " + path + ": " + std::strerror(errno), errno);
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    // Saved first because close may change errno; closed here because a throwing constructor gets
    // no destructor call.
    const int error = errno;
    ::close(fd_);
    throw IoError("Cannot read " + path + ": " + std::strerror(error), error);
  }
  size_ = static_cast<uint64_t>(st.st_size);
}

HostFileArchiveInput::~HostFileArchiveInput() {
  ::close(fd_);
}

size_t HostFileArchiveInput::ReadAt(uint64_t offset, uint8_t* buffer, size_t count) {
  size_t done = 0;
  while (done < count && offset + done < size_) {
    const ssize_t n = ::pread(fd_, buffer + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError("Cannot read " + path_ + ": " + std::strerror(errno), errno);
    }
    // The file has become shorter than when it was opened; without this the loop would never end.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

}  // namespace qb::archive
