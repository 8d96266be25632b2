/*
 * Wraps a POSIX descriptor for reads and writes at explicit positions, and adds helpers for
 * renaming, syncing folders and comparing names. Each BinaryFile owns its descriptor alone, with
 * -1 meaning closed, and its I/O methods check that before they touch the file. Positions count
 * from 1 and become offsets in OffsetOf. Writing, truncating and syncing first pass through
 * BeforeHostWrite, where a hook can throw before anything changes. System errors reach the caller
 * as IoError through Fail, except in RemoveFile, FileExists and SameFile, which answer false.
 */
#include "platform/host/binary_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/host/io_error.h"

namespace qb {
namespace {

// One hook serves the whole process, and it is read and set without locking.
WriteFaultHook write_fault_hook = nullptr;

// The error code comes in as a value, so building the message cannot disturb it.
[[noreturn]] void Fail(const std::string& what, const std::string& path, int code) {
  throw IoError(what + " " + path + ": " + std::strerror(code), code);
}

// The offset of a 1-based position, refused when no file can have it.
off_t OffsetOf(int64_t position, size_t size, const std::string& path) {
  // Position 1 is offset 0 and position 513 is offset 512. The size is taken off the limit instead
  // of being added to the position, which could overflow.
  if (position < 1 || static_cast<uint64_t>(position - 1) >
                          static_cast<uint64_t>(std::numeric_limits<off_t>::max()) - size) {
    Fail("bad position in", path, EINVAL);
  }
  return static_cast<off_t>(position - 1);
}

}  // namespace

BinaryFile::~BinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The source is left at -1, so its destructor does not close the descriptor that this object now
// owns.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  // Without this test a self-move would close the file's own descriptor.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

BinaryFile BinaryFile::Open(const std::string& path, Mode mode) {
  // Non-blocking only while opening, so a FIFO or device under the name cannot hang us.
  int flags = O_CLOEXEC | O_NONBLOCK;
  switch (mode) {
    case Mode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case Mode::kReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::kCreate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("cannot open", path, errno);
  // A directory opens read-only on Linux; as a database it is simply not a file.
  struct stat st;
  // Errors are collected here instead of thrown at once, because no object owns the descriptor yet
  // and it must be closed first.
  int code = 0;
  if (fstat(fd, &st) != 0) {
    code = errno;
  } else if (!S_ISREG(st.st_mode)) {
    code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  // Clears only the non-blocking flag and keeps the others as they are.
  if (code == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) code = errno;
  if (code != 0) {
    ::close(fd);
    Fail("cannot open", path, code);
  }
  return BinaryFile(fd, path);
}

void BinaryFile::RequireOpen() const {
  if (fd_ < 0) throw IoError("file not open", EBADF);
}

void BinaryFile::ReadAt(int64_t position, void* data, size_t size) const {
  RequireOpen();
  off_t offset = OffsetOf(position, size, path_);
  auto* out = static_cast<char*>(data);
  while (size > 0) {
    // One call may return fewer bytes than asked for. If 1000 of 4096 arrive, the pointer and
    // offset move on by 1000 and the loop asks for the other 3096.
    const ssize_t n = ::pread(fd_, out, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot read", path_, errno);
    }
    // Zero means the end of the file; without this the loop would never finish.
    if (n == 0) Fail("read past the end of", path_, EIO);
    out += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
}

std::vector<uint8_t> BinaryFile::ReadAt(int64_t position, size_t size) const {
  std::vector<uint8_t> bytes(size);
  ReadAt(position, bytes.data(), size);
  return bytes;
}

void BinaryFile::WriteAt(int64_t position, const void* data, size_t size) {
  RequireOpen();
  // The hook runs once per call, before the first byte goes out, however many partial writes
  // follow.
  BeforeHostWrite(path_, WriteCall::kWrite);
  off_t offset = OffsetOf(position, size, path_);
  const auto* in = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, in, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write", path_, errno);
    }
    if (n == 0) Fail("cannot write", path_, ENOSPC);
    in += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
}

int64_t BinaryFile::Length() const {
  RequireOpen();
  struct stat st;
  if (fstat(fd_, &st) != 0) Fail("cannot read the length of", path_, errno);
  return st.st_size;
}

void BinaryFile::Truncate(int64_t length) {
  RequireOpen();
  // A bad length is refused before the hook runs. A length beyond the present end extends the file
  // with zero bytes.
  if (length < 0) Fail("bad length for", path_, EINVAL);
  BeforeHostWrite(path_, WriteCall::kTruncate);
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) Fail("cannot truncate", path_, errno);
}

void BinaryFile::Sync() {
  RequireOpen();
  BeforeHostWrite(path_, WriteCall::kSync);
  if (::fsync(fd_) != 0) Fail("cannot write", path_, errno);
}

void BinaryFile::Close() {
  if (fd_ < 0) return;
  // The member is cleared before closing, so after a failure neither a second Close nor the
  // destructor can close a number the system may have given to another file.
  const int fd = std::exchange(fd_, -1);
  // Linux closes the descriptor even when close reports an error; never retry it.
  if (::close(fd) != 0 && errno != EINTR) Fail("cannot close", path_, errno);
}

void BeforeHostWrite(const std::string& path, WriteCall call) {
  if (write_fault_hook != nullptr) write_fault_hook(path, call);
}

void SetWriteFaultHook(WriteFaultHook hook) {
  write_fault_hook = hook;
}

void RenameFile(const std::string& from, const std::string& to, bool replace_existing) {
  if (replace_existing) {
    if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename", from + " to " + to, errno);
    return;
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  // An existing target arrives here as EEXIST and is thrown. Just the two codes for an unsupported
  // call or flag go on to the check below.
  if (errno != EINVAL && errno != ENOSYS) Fail("cannot rename", from + " to " + to, errno);
  // The file system cannot refuse by itself; check first (this program alone uses the folder).
  if (FileExists(to)) Fail("cannot rename", from + " to " + to, EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) Fail("cannot rename", from + " to " + to, errno);
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "db.dat" gives ".", "/db.dat" gives "/" and "/data/db.dat" gives "/data". The root needs its
  // own case, since cutting at slash 0 would leave an empty name.
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  BeforeHostWrite(folder, WriteCall::kSync);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open the folder", folder, errno);
  // Some file systems cannot sync a folder (EINVAL); their renames are as durable as they get.
  const int code = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  if (code != 0) Fail("cannot write the folder", folder, code);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Follows links, so a link and its target compare equal. Inode numbers are unique only within
  // one device, so both must match; a name that cannot be reached gives false.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace qb
