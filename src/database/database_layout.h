// Which layout a database file fits: the current one, the earlier one (offered for
// conversion) or neither (damaged). The format has no magic number, so a file is judged by
// whether its header, slots, counts and positions are possible within its length.
#pragma once

#include <cstdint>
#include <span>

#include "database/records.h"

namespace qb {

// The longest header and slot area a file can have (32767 slots of 33 bytes); reading this
// much from the start of a file (or the whole file, when shorter) gives every check its bytes.
inline constexpr int64_t kMaxSlotAreaSize = kHeaderSize + int64_t{kDiskRecordSize} * kMaxSlotCount;

// The earlier format: 19-byte disk entries and 16-byte file entries.
inline constexpr int kOldDiskEntrySize = 19;
inline constexpr int kOldFileEntrySize = 16;

enum class FileLayout { kCurrent, kEarlier, kNeither };

// `start` holds the first min(length, kMaxSlotAreaSize) bytes of a file of `length` bytes.
// Current: at least one slot, all slots inside the file, and every disk in use with files has
// non-negative counts, at least one directory and a data block whose fixed part lies in the data
// area. Earlier: the same for 19-byte entries whose file lists lie in the data area. A file
// that fits the current layout is always taken as current.
FileLayout ClassifyDatabase(std::span<const uint8_t> start, int64_t length);
bool FitsCurrentLayout(std::span<const uint8_t> start, int64_t length);
bool FitsEarlierLayout(std::span<const uint8_t> start, int64_t length);

// A disk in use against the current layout, in a file whose data area starts at `data_start`
// and which is `length` bytes long: counts not negative, and a disk with files has a block
// whose fixed part lies inside the data area. Inline: every slot of every open runs it.
inline bool DiskFitsCurrentLayout(const DiskRecord& disk, int64_t data_start, int64_t length) {
  if (disk.file_record_count < 0 || disk.directory_count < 0) return false;
  if (disk.file_record_count == 0) return true;
  const int64_t least_size = int64_t{kFileRecordSize} * disk.file_record_count +
                             int64_t{kDirectoryHeaderSize} * disk.directory_count;
  return disk.directory_count > 0 && disk.data_position >= data_start &&
         disk.data_position - 1 + least_size <= length;
}

// An old disk entry and an old file entry, decoded.
struct OldDiskEntry {
  std::string disk_name;  // 11 bytes
  int32_t list_position = 0;
  int16_t file_count = 0;
  int16_t free_space = 0;
};
OldDiskEntry DecodeOldDiskEntry(const uint8_t* bytes);

}  // namespace qb
