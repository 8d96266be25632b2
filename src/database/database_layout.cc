/*
 * Judges a database file by arithmetic alone: the first bytes give a slot count, the slot area
 * must fit the length, and then the counts and position in each used slot are tested. A single
 * slot that fails rejects the layout. ClassifyDatabase runs both layouts' tests over the same
 * bytes.
 */
#include "database/database_layout.h"

#include "base/little_endian.h"

namespace qb {
namespace {

bool IsFreeName(const uint8_t* name) {
  return IsFreeSlotName(reinterpret_cast<const char*>(name));
}

// The slot count when the header and `entry_size`-byte slots lie inside the file; 0 otherwise.
int SlotCountFitting(std::span<const uint8_t> start, int64_t length, int entry_size) {
  if (length < kHeaderSize || start.size() < static_cast<size_t>(kHeaderSize)) return 0;
  const int slots = GetInt16(start.data());
  if (slots < 1) return 0;
  const int64_t area = kHeaderSize + int64_t{entry_size} * slots;
  // The second test keeps the callers' loops over the slots inside the bytes supplied, not just
  // inside the file.
  if (area > length || area > static_cast<int64_t>(start.size())) return 0;
  return slots;
}

// A run of `size` bytes at 1-based `position` inside [data_start, length].
bool InDataArea(int64_t position, int64_t size, int64_t data_start, int64_t length) {
  // The run's last byte is at position - 1 + size: 32 bytes at position 69 end at 100 and fit a
  // 100-byte file, at 70 they do not.
  return position >= data_start && position - 1 + size <= length;
}

// One 33-byte slot against the current layout (a free slot always fits).
bool SlotFitsCurrentLayout(const uint8_t* record, int64_t data_start, int64_t length) {
  return IsFreeName(record) || DiskFitsCurrentLayout(DecodeDiskRecord(record), data_start, length);
}

}  // namespace

bool FitsCurrentLayout(std::span<const uint8_t> start, int64_t length) {
  const int slots = SlotCountFitting(start, length, kDiskRecordSize);
  if (slots == 0) return false;
  const int64_t data_start = DataAreaPosition(slots);
  for (int k = 1; k <= slots; ++k) {
    if (!SlotFitsCurrentLayout(start.data() + SlotPosition(k) - 1, data_start, length)) {
      return false;
    }
  }
  return true;
}

// The fields fill the 19 bytes: name at offsets 0 to 10, position 11 to 14, file count 15 and 16,
// free space 17 and 18.
OldDiskEntry DecodeOldDiskEntry(const uint8_t* bytes) {
  OldDiskEntry entry;
  entry.disk_name.assign(reinterpret_cast<const char*>(bytes), kDiskNameWidth);
  entry.list_position = GetInt32(bytes + 11);
  entry.file_count = GetInt16(bytes + 15);
  entry.free_space = GetInt16(bytes + 17);
  return entry;
}

bool FitsEarlierLayout(std::span<const uint8_t> start, int64_t length) {
  const int slots = SlotCountFitting(start, length, kOldDiskEntrySize);
  if (slots == 0) return false;
  // The 1-based position just after the last entry: with 2 entries, 10 + 38 + 1 = 49.
  const int64_t data_start = kHeaderSize + int64_t{kOldDiskEntrySize} * slots + 1;
  for (int k = 0; k < slots; ++k) {
    const uint8_t* entry = start.data() + kHeaderSize + kOldDiskEntrySize * k;
    if (IsFreeName(entry)) continue;
    const OldDiskEntry old = DecodeOldDiskEntry(entry);
    if (old.file_count < 0) return false;
    // A disk without files has no list to locate, so its position is not tested.
    if (old.file_count > 0 &&
        !InDataArea(old.list_position, int64_t{kOldFileEntrySize} * old.file_count, data_start,
                    length)) {
      return false;
    }
  }
  return true;
}

FileLayout ClassifyDatabase(std::span<const uint8_t> start, int64_t length) {
  if (FitsCurrentLayout(start, length)) return FileLayout::kCurrent;
  if (FitsEarlierLayout(start, length)) return FileLayout::kEarlier;
  return FileLayout::kNeither;
}

}  // namespace qb
