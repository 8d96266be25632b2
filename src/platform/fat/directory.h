// Directory entries: one 32-byte slot decoded, and a whole directory (the root region or a
// subdirectory's cluster chain) read into memory with the position of every slot, so that a
// search can walk it and a write can put one sector back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/little_endian.h"

namespace qb::fat {

inline constexpr size_t kEntryBytes = 32;
// No directory is read past this many entries (2 MiB), whatever its chain says.
inline constexpr size_t kMaxDirectoryEntries = 65536;

namespace attr {
inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kLabel = 0x08;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;
inline constexpr uint8_t kLongName = 0x0F;
}  // namespace attr

// A view of one slot; valid while its directory lives.
class DirEntry {
 public:
  explicit DirEntry(const uint8_t* raw) : raw_(raw) {}

  const uint8_t* raw() const { return raw_; }
  const uint8_t* name11() const { return raw_; }
  uint8_t attributes() const { return raw_[11]; }
  uint16_t time() const { return GetUint16(raw_ + 22); }
  uint16_t date() const { return GetUint16(raw_ + 24); }
  uint32_t first_cluster() const { return GetUint16(raw_ + 26); }
  uint32_t size() const { return GetUint32(raw_ + 28); }

  bool IsEnd() const { return raw_[0] == 0x00; }  // no used slot follows
  bool IsDeleted() const { return raw_[0] == 0xE5; }
  bool IsLongName() const { return (raw_[11] & 0x3F) == attr::kLongName; }
  // An entry in use that is neither a long-name part nor deleted.
  bool IsShortEntry() const { return !IsEnd() && !IsDeleted() && !IsLongName(); }
  bool IsLabel() const { return IsShortEntry() && (raw_[11] & attr::kLabel) != 0; }
  bool IsDirectory() const { return IsShortEntry() && !IsLabel() && (raw_[11] & attr::kDirectory); }

 private:
  const uint8_t* raw_;
};

// Every slot of one directory, in slot order.
struct Directory {
  uint32_t first_cluster = 0;  // 0 for the root
  std::vector<uint8_t> bytes;  // whole sectors as read; slot i at i * 32
  size_t slot_count = 0;       // the root may end inside its last sector
  std::vector<uint64_t> runs;  // volume offset of each run of `run_bytes` bytes
  uint32_t run_bytes = 0;      // the root region whole, or one cluster
  bool damaged = false;        // the chain broke before its end mark

  size_t SlotCount() const { return slot_count; }
  DirEntry Entry(size_t slot) const { return DirEntry(bytes.data() + slot * kEntryBytes); }
  uint64_t SlotPosition(size_t slot) const {
    const uint64_t at = uint64_t{slot} * kEntryBytes;
    return runs[at / run_bytes] + at % run_bytes;
  }
};

}  // namespace qb::fat
