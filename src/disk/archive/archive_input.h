// The bytes of one archive file, read by position: the readers see archives only through this,
// so the same code reads a file on a FAT diskette, a host file or a buffer in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qb::archive {

class ArchiveInput {
 public:
  virtual ~ArchiveInput() = default;

  // The length of the file in bytes.
  virtual uint64_t Size() const = 0;

  // Reads up to `count` bytes at `offset` into `buffer`; returns how many were read, fewer
  // only at the end of the file (0 at or past it). Failures throw qb::IoError.
  virtual size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) = 0;
};

// True when all `count` bytes at `offset` were read.
inline bool ReadFully(ArchiveInput& input, uint64_t offset, uint8_t* buffer, size_t count) {
  return input.ReadAt(offset, buffer, count) == count;
}

// An archive held in memory (tests, the fuzzer). Keeps a view: the bytes must outlive it.
class MemoryArchiveInput : public ArchiveInput {
 public:
  explicit MemoryArchiveInput(std::string_view bytes) : bytes_(bytes) {}

  uint64_t Size() const override { return bytes_.size(); }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override;

 private:
  std::string_view bytes_;
};

// A file on the host, opened read-only for the life of the object.
class HostFileArchiveInput : public ArchiveInput {
 public:
  // Throws qb::IoError when the file cannot be opened.
  explicit HostFileArchiveInput(const std::string& path);
  ~HostFileArchiveInput() override;
  HostFileArchiveInput(const HostFileArchiveInput&) = delete;
  HostFileArchiveInput& operator=(const HostFileArchiveInput&) = delete;

  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override;

 private:
  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace qb::archive
