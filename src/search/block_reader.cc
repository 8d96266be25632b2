#include "search/block_reader.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "base/little_endian.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// Large enough that a catalogue is read in few calls, small enough to stay in the cache.
constexpr size_t kWindowSize = size_t{1} << 20;

}  // namespace

BlockReader::BlockReader(const Database& database)
    : database_(database),
      length_(database.file().is_open() ? database.file().Length() : 0),
      data_start_(DataAreaPosition(database.slot_count)) {}

void BlockReader::Damaged(const char* what) const {
  throw IoError(std::string(what) + " in " + database_.file().path(), EIO);
}

const uint8_t* BlockReader::Window(int64_t position, size_t size) {
  if (window_position_ == 0 || position < window_position_ ||
      position + static_cast<int64_t>(size) >
          window_position_ + static_cast<int64_t>(window_.size())) {
    const int64_t left = length_ - position + 1;
    const auto wanted = static_cast<size_t>(std::min<int64_t>(left, std::max(size, kWindowSize)));
    window_position_ = 0;
    window_.resize(wanted);
    database_.file().ReadAt(position, window_.data(), wanted);
    window_position_ = position;
  }
  return window_.data() + (position - window_position_);
}

const std::vector<BlockReader::Entry>& BlockReader::Entries(int slot) {
  entries_.clear();
  if (slot < 1 || slot > database_.slot_count || slot > static_cast<int>(database_.disks.size())) {
    throw IoError("no slot " + std::to_string(slot) + " in the open database", EINVAL);
  }
  const DiskRecord& disk = database_.disk(slot);
  const int32_t records = disk.file_record_count;
  const int directories = disk.directory_count;
  if (records == 0) return entries_;
  if (records < 0 || records > kMaxListCount || directories < 1 || directories > kMaxListCount) {
    Damaged("disk record counts out of range");
  }
  const int64_t position = disk.data_position;
  if (position < data_start_ || position > length_) Damaged("data position outside the data area");
  const int64_t most = int64_t{kFileRecordSize} * records +
                       int64_t{kDirectoryHeaderSize + kPathFieldWidth} * directories;
  const auto size = static_cast<size_t>(std::min(most, length_ - position + 1));
  const uint8_t* bytes = Window(position, size);

  // The headers first, so that a damaged block hands out nothing.
  size_t at = 0;
  int counted = 0;
  for (int d = 0; d < directories; ++d) {
    if (size - at < static_cast<size_t>(kDirectoryHeaderSize)) {
      Damaged("data block runs past the end of the file");
    }
    const int16_t entry_count = GetInt16(bytes + at);
    const int16_t path_length = GetInt16(bytes + at + 2);
    at += kDirectoryHeaderSize;
    if (entry_count < 0 || entry_count > records - counted) {
      Damaged("directory entry count out of range");
    }
    if (path_length < 0 || path_length > kPathFieldWidth) {
      Damaged("directory path length out of range");
    }
    const size_t need = path_length + size_t{kFileRecordSize} * entry_count;
    if (size - at < need) Damaged("data block runs past the end of the file");
    at += path_length;
    for (int i = 0; i < entry_count; ++i, at += kFileRecordSize) {
      entries_.push_back(
          {std::string_view(reinterpret_cast<const char*>(bytes + at), kFileNameWidth),
           GetInt32(bytes + at + 16), GetInt16(bytes + at + 12), GetInt16(bytes + at + 14)});
    }
    counted += entry_count;
  }
  if (counted != records) {
    entries_.clear();
    Damaged("entry counts do not add up to the file count");
  }
  return entries_;
}

std::string_view BlockReader::Comment(int32_t position) {
  if (position < 1) return {};
  if (position < data_start_) Damaged("comment position outside the data area");
  if (position + int64_t{kCommentLengthSize} - 1 > length_) {
    Damaged("comment runs past the end of the file");
  }
  const bool in_window = window_position_ != 0 && position >= window_position_ &&
                         position + int64_t{kCommentLengthSize} <=
                             window_position_ + static_cast<int64_t>(window_.size());
  int16_t length = 0;
  if (in_window) {
    length = GetInt16(window_.data() + (position - window_position_));
  } else {
    uint8_t length_bytes[kCommentLengthSize];
    database_.file().ReadAt(position, length_bytes, sizeof length_bytes);
    length = GetInt16(length_bytes);
  }
  if (length < 0) Damaged("negative comment length");
  const int64_t text = int64_t{position} + kCommentLengthSize;
  if (text + length - 1 > length_) Damaged("comment runs past the end of the file");
  // The entries handed out point into the window, so it never moves for a comment.
  if (in_window && text + length <= window_position_ + static_cast<int64_t>(window_.size())) {
    return {reinterpret_cast<const char*>(window_.data() + (text - window_position_)),
            static_cast<size_t>(length)};
  }
  comment_.resize(static_cast<size_t>(length));
  if (length > 0) database_.file().ReadAt(text, comment_.data(), comment_.size());
  return comment_;
}

}  // namespace qb
