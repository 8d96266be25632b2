// The bytes under a FAT volume, read and written by position: an image file, a block device
// (a USB floppy drive), or a buffer in memory. Failures throw DosError (dos_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qb::fat {

class Storage {
 public:
  virtual ~Storage() = default;

  // Bytes available from the start of the volume.
  virtual uint64_t Size() const = 0;
  // Reads exactly `count` bytes; a read past the end is a damaged volume (31).
  virtual void Read(uint64_t position, uint8_t* out, size_t count) = 0;
  // Writes exactly `count` bytes; 19 when the storage is write-protected.
  virtual void Write(uint64_t position, const uint8_t* data, size_t count) = 0;
  virtual bool ReadOnly() const = 0;
  // Makes the writes so far durable.
  virtual void Flush() {}
};

// A volume in memory. Bytes between the end of `bytes` and `virtual_size` read as zeros, so a
// fuzzer or a test can give the first sectors of an image only.
class MemoryStorage : public Storage {
 public:
  explicit MemoryStorage(std::vector<uint8_t> bytes, bool read_only = false,
                         uint64_t virtual_size = 0);

  uint64_t Size() const override { return size_; }
  void Read(uint64_t position, uint8_t* out, size_t count) override;
  void Write(uint64_t position, const uint8_t* data, size_t count) override;
  bool ReadOnly() const override { return read_only_; }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  bool read_only_;
  uint64_t size_;
};

// Opens an image file or a block device with the volume starting `offset` bytes in. Without
// `writable` it is opened for reading only. With it, a file without any write permission bit,
// a read-only device or a refused read-write open is write-protected (19). A missing file or
// a drive without a medium is not ready (21).
// For tests of interrupted writes: the `n`-th write from now through any storage fails with a
// write fault (29), and so does every later one, as when the drive is pulled or the program
// is killed there. 0 turns it off.
void FailWritesFromForTesting(int n);

std::unique_ptr<Storage> OpenFileStorage(const std::string& path, uint64_t offset, bool writable);

}  // namespace qb::fat
