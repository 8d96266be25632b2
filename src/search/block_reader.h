// The searches' way through the open database: each disk's block and the comments of its
// entries, read through one window of the file that moves forward as the disks are visited.
// Blocks lie in the file one after the other, and catalogued comments right after their
// block, so a whole catalogue is read in a few large reads instead of one or two per disk
// and per comment. Every check LoadDisk and ReadComment make is made here too: a damaged
// block or comment throws IoError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/little_endian.h"
#include "database/data_window.h"
#include "database/database.h"
#include "database/records.h"

namespace qb {

class BlockReader {
 public:
  explicit BlockReader(const Database& database, size_t window_size = DataWindow::kDefaultSize);

  // One entry of a block: its 12 stored name bytes, its comment position, date and time.
  struct Entry {
    std::string_view name;
    int32_t comment_position;

    // The stored date and time words, which follow the name in the record (in the window).
    int16_t file_date() const { return GetInt16(Record() + kFileNameWidth); }
    int16_t file_time() const { return GetInt16(Record() + kFileNameWidth + 2); }

   private:
    const uint8_t* Record() const { return reinterpret_cast<const uint8_t*>(name.data()); }
  };

  // One directory of a block: its path as stored and how many entries follow it, their
  // stored records one after the other from `records` on (kFileRecordSize bytes each).
  struct Directory {
    std::string_view path;
    int entry_count;
    const uint8_t* records;
  };

  // The directories of the disk in `slot`, in block order; none for a disk without file
  // records. The block is checked whole before anything is handed out. Valid until the next
  // call other than Comment.
  const std::vector<Directory>& Block(int slot);

  // The entries of the disk in `slot`, in block order, checked as Block checks them.
  const std::vector<Entry>& Entries(int slot);
  // The directories of the block the last Entries or Block call handed out, in block order;
  // valid as long as its entries are.
  const std::vector<Directory>& Directories() const { return directories_; }

  // The comment text at `position`; "" below 1. Valid until the next call. Inline for the
  // comment lying whole in the window, as a catalogued one does.
  std::string_view Comment(int32_t position) {
    if (position >= data_start_ && window_ && window_->Holds(position, kCommentLengthSize)) {
      const uint8_t* record = window_->Peek(position, kCommentLengthSize);
      const int16_t length = GetInt16(record);
      if (length >= 0 &&
          window_->Holds(int64_t{position} + kCommentLengthSize, static_cast<size_t>(length))) {
        return {reinterpret_cast<const char*>(record + kCommentLengthSize),
                static_cast<size_t>(length)};
      }
    }
    return CommentOutsideWindow(position);
  }

  // The same for a reader of comments alone: the window moves to the comment when it is not
  // in it, so the comments a block is followed by come in one read. Entries handed out
  // before are no longer valid.
  std::string_view CommentReadingAhead(int32_t position);

 private:
  // The comment at `position` through `read` (the window's Read or Peek), checked first.
  template <typename ReadFn>
  std::string_view CommentThrough(int32_t position, ReadFn read);
  std::string_view CommentOutsideWindow(int32_t position);
  [[noreturn]] void Damaged(const char* what) const;

  const Database& database_;
  int64_t length_ = 0;
  int64_t data_start_ = 0;
  std::optional<DataWindow> window_;  // none while no database is open
  std::vector<Entry> entries_;
  std::vector<Directory> directories_;
};

}  // namespace qb
