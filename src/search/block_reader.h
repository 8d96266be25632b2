// The searches' way through the open database: each disk's block and the comments of its
// entries, read through one window of the file that moves forward as the disks are visited.
// Blocks lie in the file one after the other, and catalogued comments right after their
// block, so a whole catalogue is read in a few large reads instead of one or two per disk
// and per comment. Every check LoadDisk and ReadComment make is made here too: a damaged
// block or comment throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "database/database.h"

namespace qb {

class BlockReader {
 public:
  explicit BlockReader(const Database& database);

  // One entry of a block: its 12 stored name bytes, its comment position, date and time.
  struct Entry {
    std::string_view name;
    int32_t comment_position;
    int16_t file_date;
    int16_t file_time;
  };

  // The entries of the disk in `slot`, in block order; none for a disk without file records.
  // The block is checked whole before the first entry is handed out.
  const std::vector<Entry>& Entries(int slot);

  // The comment text at `position`; "" below 1. Valid until the next call.
  std::string_view Comment(int32_t position);

 private:
  // `size` bytes from `position` on (inside the file): from the window, which is moved there
  // when they are not in it.
  const uint8_t* Window(int64_t position, size_t size);
  [[noreturn]] void Damaged(const char* what) const;

  const Database& database_;
  int64_t length_ = 0;
  int64_t data_start_ = 0;
  std::vector<uint8_t> window_;
  int64_t window_position_ = 0;  // of window_[0]; 0 while empty
  std::vector<Entry> entries_;
  std::string comment_;  // a comment read outside the window
};

}  // namespace qb
