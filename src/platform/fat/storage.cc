/*
 * Gives the FAT code byte-addressed access to a volume kept in an image file, on a block device or
 * in memory. OpenFileStorage vets the path, finds the size and hands the open descriptor to a
 * FileStorage; MemoryStorage serves the same calls from a vector. Both check the range before
 * touching data, refuse writes when read-only, and pass each write through one shared test
 * counter. Failures surface as DosError with a DOS error number, plus the system's errno where a
 * system call supplied one.
 */
#include "platform/fat/storage.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/fat/dos_errors.h"
#include "platform/host/io_error.h"

namespace qb::fat {
namespace {

void CheckRange(uint64_t position, size_t count, uint64_t size) {
  // Subtracting instead of adding keeps a huge position or count from wrapping around. With size
  // 1000 and position 900, a count of 200 exceeds the remaining 100 and throws; a count of 0 at
  // position 1000 passes.
  if (position > size || count > size - position) {
    throw DosError("read past the end of the volume", dos::kGeneralFailure);
  }
}

// The DOS error number of a failed stat or open of an image or device.
int OpenErrorCode(int error, bool writable) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENOMEDIUM:
    case ENXIO:
    case ENODEV:
      return dos::kDriveNotReady;
    case EROFS:
    case EACCES:
    case EPERM:
      // A permission failure counts as write protection only when writing was asked for.
      return writable ? dos::kWriteProtected : dos::kGeneralFailure;
    case EIO:
      return dos::kReadFault;
    default:
      return dos::kGeneralFailure;
  }
}

// Writes still allowed before the test hook fails them; negative when it is off.
std::atomic<int> writes_before_fault{-1};

// Takes one write from the allowance, or throws when none is left. A failed exchange reloads the
// counter, so two threads can't use up the same count. On success `left` keeps the old value, so
// the write that lowers 1 to 0 still passes; from then on the counter stays 0 and later writes
// fail.
void CountWrite() {
  int left = writes_before_fault.load();
  while (left > 0 && !writes_before_fault.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) throw DosError("write: injected fault", dos::kWriteFault);
}

// Owns the descriptor and closes it when destroyed, so copying is disabled: a second owner would
// close it again. Positions are relative to offset_, where the volume starts in the file.
class FileStorage : public Storage {
 public:
  FileStorage(int fd, uint64_t offset, uint64_t size, bool read_only)
      : fd_(fd), offset_(offset), size_(size), read_only_(read_only) {}
  ~FileStorage() override { close(fd_); }
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  uint64_t Size() const override { return size_; }
  bool ReadOnly() const override { return read_only_; }

  void Read(uint64_t position, uint8_t* out, size_t count) override {
    CheckRange(position, count, size_);
    while (count > 0) {
      // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
      const ssize_t n = pread(fd_, out, count, static_cast<off_t>(offset_ + position));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        throw DosError(std::string("read: ") + std::strerror(error),
                       error == ENOMEDIUM ? dos::kDriveNotReady : dos::kReadFault, error);
      }
      // The file can end before the size noted at opening, for example if it was cut short since;
      // without this throw the loop would never finish.
      if (n == 0) throw DosError("read past the end of the volume", dos::kGeneralFailure);
      out += n;
      position += static_cast<uint64_t>(n);
      count -= static_cast<size_t>(n);
    }
  }

  void Write(uint64_t position, const uint8_t* data, size_t count) override {
    if (read_only_) throw DosError("write-protected", dos::kWriteProtected);
    CheckRange(position, count, size_);
    // Counted once per call, before any byte is written, so an injected fault leaves the data
    // unchanged.
    CountWrite();
    while (count > 0) {
      const ssize_t n = pwrite(fd_, data, count, static_cast<off_t>(offset_ + position));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const int error = errno;
        const int code = (error == EROFS || error == EACCES || error == EPERM)
                             ? dos::kWriteProtected
                             : dos::kWriteFault;
        throw DosError(std::string("write: ") + std::strerror(error), code, n < 0 ? error : 0);
      }
      data += n;
      position += static_cast<uint64_t>(n);
      count -= static_cast<size_t>(n);
    }
  }

  void Flush() override {
    // EINVAL means the descriptor doesn't support syncing, which isn't treated as a failed write.
    if (!read_only_ && fsync(fd_) != 0 && errno != EINVAL) {
      const int error = errno;
      throw DosError(std::string("fsync: ") + std::strerror(error), dos::kWriteFault, error);
    }
  }

 private:
  int fd_;
  uint64_t offset_;
  uint64_t size_;
  bool read_only_;
};

}  // namespace

MemoryStorage::MemoryStorage(std::vector<uint8_t> bytes, bool read_only, uint64_t virtual_size)
    : bytes_(std::move(bytes)),
      read_only_(read_only),
      size_(std::max<uint64_t>(bytes_.size(), virtual_size)) {}

void MemoryStorage::Read(uint64_t position, uint8_t* out, size_t count) {
  CheckRange(position, count, size_);
  const uint64_t stored = bytes_.size();
  // Bytes past the stored ones but inside the virtual size read as zero. With 100 stored, reading
  // 64 at position 80 copies 20 and clears 44.
  const size_t from_bytes =
      position >= stored ? 0 : static_cast<size_t>(std::min<uint64_t>(count, stored - position));
  if (from_bytes > 0) std::memcpy(out, bytes_.data() + position, from_bytes);
  std::memset(out + from_bytes, 0, count - from_bytes);
}

void MemoryStorage::Write(uint64_t position, const uint8_t* data, size_t count) {
  if (read_only_) throw DosError("write-protected", dos::kWriteProtected);
  CheckRange(position, count, size_);
  CountWrite();
  // The vector grows only when a write reaches past it, with any gap zeroed; the range check above
  // keeps it within size_.
  if (position + count > bytes_.size()) bytes_.resize(position + count, 0);
  std::memcpy(bytes_.data() + position, data, count);
}

void FailWritesFromForTesting(int n) {
  // Stores how many writes still succeed: 3 lets two pass and fails the third and later ones,
  // while 0 or less turns the hook off. It applies to all storages in the process.
  writes_before_fault = n > 0 ? n - 1 : -1;
}

std::unique_ptr<Storage> OpenFileStorage(const std::string& path, uint64_t offset, bool writable) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    const int error = errno;
    throw DosError(path + ": " + std::strerror(error), OpenErrorCode(error, writable), error);
  }
  if (S_ISDIR(st.st_mode)) throw DosError(path + ": a folder", dos::kDriveNotReady);
  // Only an image file or a drive holds a diskette; opening a named pipe would wait for a
  // writer that never comes.
  if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) {
    throw DosError(path + ": neither an image nor a drive", dos::kDriveNotReady);
  }
  // Root ignores permission bits; an image with none of its write bits set is the user's
  // write-protect tab all the same.
  if (writable && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) {
    throw DosError(path + ": read-only image", dos::kWriteProtected);
  }
  const int fd = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw DosError(path + ": " + std::strerror(error), OpenErrorCode(error, writable), error);
  }
  uint64_t size = 0;
  if (S_ISBLK(st.st_mode)) {
    int read_only = 0;
    // If the device can't answer this query, opening goes on as if it were writable.
    if (writable && ioctl(fd, BLKROGET, &read_only) == 0 && read_only != 0) {
      close(fd);
      throw DosError(path + ": write-protected medium", dos::kWriteProtected);
    }
    // stat gives no capacity for a block device, so the size comes from seeking to its end. Until
    // a FileStorage owns the descriptor, each throw has to close it first.
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end <= 0) {
      close(fd);
      throw DosError(path + ": no medium", dos::kDriveNotReady, ENOMEDIUM);
    }
    size = static_cast<uint64_t>(end);
  } else {
    size = static_cast<uint64_t>(st.st_size);
  }
  // Also keeps size - offset below from wrapping, and guarantees a volume of at least one byte.
  if (offset >= size) {
    close(fd);
    throw DosError(path + ": offset past the end", dos::kGeneralFailure);
  }
  return std::make_unique<FileStorage>(fd, offset, size - offset, !writable);
}

}  // namespace qb::fat
