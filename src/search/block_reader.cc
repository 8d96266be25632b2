/*
 * Turns the stored bytes of a disk's block, and of single comments, into views on a file window,
 * checking counts and bounds before a view is returned. Block reads and checks the directory
 * headers, and Entries walks its result to make one item per file record. Names, paths and record
 * pointers refer to the window's memory rather than to copies, so a call that moves the window
 * ends their use. File positions count from 1, so the last byte of the file lies at length_.
 */
#include "search/block_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include "base/little_endian.h"
#include "database/records.h"
#include "platform/host/io_error.h"

namespace qb {

BlockReader::BlockReader(const Database& database, size_t window_size)
    : database_(database),
      length_(database.file().is_open() ? database.file().Length() : 0),
      data_start_(DataAreaPosition(database.slot_count)) {
  if (database.file().is_open()) window_.emplace(database.file(), window_size);
}

void BlockReader::Damaged(const char* what) const {
  throw IoError(std::string(what) + " in " + database_.file().path(), EIO);
}

const std::vector<BlockReader::Entry>& BlockReader::Entries(int slot) {
  entries_.clear();
  for (const Directory& directory : Block(slot)) {
    const uint8_t* record = directory.records;
    for (int i = 0; i < directory.entry_count; ++i, record += kFileRecordSize) {
      entries_.push_back({std::string_view(reinterpret_cast<const char*>(record), kFileNameWidth),
                          GetInt32(record + offsetof(FileRecord, comment_position))});
    }
  }
  return entries_;
}

const std::vector<BlockReader::Directory>& BlockReader::Block(int slot) {
  directories_.clear();
  if (slot < 1 || slot > database_.slot_count || slot > static_cast<int>(database_.disks.size())) {
    throw IoError("no slot " + std::to_string(slot) + " in the open database", EINVAL);
  }
  const DiskRecord& disk = database_.disk(slot);
  const int32_t records = disk.file_record_count;
  const int directories = disk.directory_count;
  // A disk without records returns here, before its directory count and data position are checked.
  if (records == 0) return directories_;
  if (records < 0 || records > kMaxListCount || directories < 1 || directories > kMaxListCount) {
    Damaged("disk record counts out of range");
  }
  const int64_t position = disk.data_position;
  if (position < data_start_ || position > length_ || !window_) {
    Damaged("data position outside the data area");
  }
  // The block's true size is known only from its headers, so the read asks for the largest it
  // could be, every path at full width, cut at the end of the file. In a 1000-byte file a block at
  // 901 gets at most 100 bytes.
  const int64_t most = int64_t{kFileRecordSize} * records +
                       int64_t{kDirectoryHeaderSize + kPathFieldWidth} * directories;
  const auto size = static_cast<size_t>(std::min(most, length_ - position + 1));
  const uint8_t* bytes = window_->Read(position, size);

  // The headers first, so that a damaged block hands out nothing.
  size_t at = 0;
  int counted = 0;
  for (int d = 0; d < directories; ++d) {
    // The checks in this loop keep `at` no greater than `size`, so the unsigned subtraction cannot
    // wrap.
    if (size - at < static_cast<size_t>(kDirectoryHeaderSize)) {
      Damaged("data block runs past the end of the file");
    }
    const int16_t entry_count = GetInt16(bytes + at);
    const int16_t path_length = GetInt16(bytes + at + 2);
    at += kDirectoryHeaderSize;
    // Keeps `counted` from passing `records`: with 5 records and 3 counted, an entry count of 3 is
    // refused, as only 2 are left.
    if (entry_count < 0 || entry_count > records - counted) {
      Damaged("directory entry count out of range");
    }
    if (path_length < 0 || path_length > kPathFieldWidth) {
      Damaged("directory path length out of range");
    }
    const size_t need = path_length + size_t{kFileRecordSize} * entry_count;
    if (size - at < need) Damaged("data block runs past the end of the file");
    directories_.push_back(
        {std::string_view(reinterpret_cast<const char*>(bytes + at), path_length), entry_count,
         bytes + at + path_length});
    at += need;
    counted += entry_count;
  }
  if (counted != records) {
    directories_.clear();
    Damaged("entry counts do not add up to the file count");
  }
  return directories_;
}

template <typename ReadFn>
std::string_view BlockReader::CommentThrough(int32_t position, ReadFn read) {
  if (position < 1) return {};
  if (position < data_start_ || !window_) Damaged("comment position outside the data area");
  if (position + int64_t{kCommentLengthSize} - 1 > length_) {
    Damaged("comment runs past the end of the file");
  }
  // The length is decoded into a local before the text is read, because the second read may move
  // the window from under the first pointer.
  const int16_t length = GetInt16(read(position, kCommentLengthSize));
  if (length < 0) Damaged("negative comment length");
  const int64_t text = int64_t{position} + kCommentLengthSize;
  // `text` is the position of the first character, hence the - 1: 10 characters from 991 end on
  // byte 1000, which a 1000-byte file still holds.
  if (text + length - 1 > length_) Damaged("comment runs past the end of the file");
  return {reinterpret_cast<const char*>(read(text, static_cast<size_t>(length))),
          static_cast<size_t>(length)};
}

std::string_view BlockReader::CommentOutsideWindow(int32_t position) {
  // The entries handed out point into the window, so it never moves for a comment.
  return CommentThrough(position,
                        [this](int64_t at, size_t size) { return window_->Peek(at, size); });
}

std::string_view BlockReader::CommentReadingAhead(int32_t position) {
  return CommentThrough(position,
                        [this](int64_t at, size_t size) { return window_->Read(at, size); });
}

}  // namespace qb
