// The disk table: slot records exactly as they stand in the file, kept in the very bytes that
// opening the database read (the header and the slot area come in one read, and the table is
// that read), so opening copies nothing twice. Indexed from 0: slot k is table[k - 1].
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/records.h"

namespace qb {

class DiskTable {
 public:
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  DiskRecord& operator[](size_t i) { return data()[i]; }
  const DiskRecord& operator[](size_t i) const { return data()[i]; }
  DiskRecord* begin() { return data(); }
  DiskRecord* end() { return data() + count_; }
  const DiskRecord* begin() const { return data(); }
  const DiskRecord* end() const { return data() + count_; }

  // No records; the memory is kept for the next open.
  void clear() { count_ = 0; }
  void push_back(const DiskRecord& record) {
    bytes_.resize(offset_ + (count_ + 1) * sizeof(DiskRecord));
    std::memcpy(&bytes_[offset_ + count_ * sizeof(DiskRecord)], &record, sizeof(DiskRecord));
    ++count_;
  }

  // For the open: a buffer of `size` bytes to read the file's start into, keeping what an
  // earlier call read into its first bytes (the open reads in steps). Empties the table.
  uint8_t* ReadBuffer(size_t size) {
    count_ = 0;
    bytes_.resize(size);
    return bytes_.data();
  }
  // The records are the `count` 33-byte runs from `offset` on in what was read (they must lie
  // inside it).
  void TakeRecords(size_t offset, size_t count) {
    offset_ = offset;
    count_ = count;
  }

 private:
  // DiskRecord has alignment 1 and is trivially copyable: any byte position holds one.
  DiskRecord* data() { return reinterpret_cast<DiskRecord*>(bytes_.data() + offset_); }
  const DiskRecord* data() const {
    return reinterpret_cast<const DiskRecord*>(bytes_.data() + offset_);
  }

  std::vector<uint8_t> bytes_;
  size_t offset_ = 0;
  size_t count_ = 0;
};

}  // namespace qb
