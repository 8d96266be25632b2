#include "database/rewrite_database.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

#include "base/little_endian.h"
#include "database/data_window.h"
#include "database/open_database.h"
#include "database/records.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// Written in pieces of about this size, so a large catalogue takes few writes.
constexpr size_t kPieceSize = size_t{1} << 20;
constexpr int64_t kLastPosition = std::numeric_limits<int32_t>::max();

[[noreturn]] void Damaged(const Database& database, const std::string& what) {
  throw IoError(what + " in " + database.file().path(), EIO);
}

// The data area of the new file, built piece by piece behind its slot area. A disk's bytes
// are added to the piece in place (its block, then its comments, the block patched as they
// go), and whole pieces are written.
class DataWriter {
 public:
  DataWriter(NewFile& out, int64_t start) : out_(out), written_(start) {
    piece_.reserve(kPieceSize + kPieceSize / 4);
  }
  // The position the next byte added will have.
  int64_t next() const { return written_ + static_cast<int64_t>(piece_.size()); }
  // Adds `size` bytes; returns their offset in the piece (valid until the next Flush).
  size_t Add(const uint8_t* bytes, size_t size) {
    const size_t at = piece_.size();
    if (next() - 1 + static_cast<int64_t>(size) > kLastPosition) {
      throw IoError("database too large for its positions: " + out_.target(), EFBIG);
    }
    piece_.insert(piece_.end(), bytes, bytes + size);
    return at;
  }
  uint8_t* At(size_t offset) { return piece_.data() + offset; }
  // Writes the piece when it is large enough (or `all`).
  void Flush(bool all = false) {
    if (piece_.empty() || (!all && piece_.size() < kPieceSize)) return;
    out_.WriteAt(written_, piece_);
    written_ += static_cast<int64_t>(piece_.size());
    piece_.clear();
  }

 private:
  NewFile& out_;
  int64_t written_;  // position of piece_[0]
  std::vector<uint8_t> piece_;
};

// The byte offsets, inside a block, of its file records, after checking the block against its
// disk record as LoadDisk does. `bytes` holds what the file has from the block's start on.
std::vector<size_t> RecordOffsets(const Database& database, const DiskRecord& disk,
                                  const uint8_t* bytes, size_t available, size_t& block_size) {
  const int32_t records = disk.file_record_count;
  const int directories = disk.directory_count;
  std::vector<size_t> offsets;
  offsets.reserve(static_cast<size_t>(records));
  size_t at = 0;
  for (int d = 0; d < directories; ++d) {
    if (available - at < static_cast<size_t>(kDirectoryHeaderSize)) {
      Damaged(database, "data block runs past the end of the file");
    }
    const int16_t entry_count = GetInt16(bytes + at);
    const int16_t path_length = GetInt16(bytes + at + 2);
    at += kDirectoryHeaderSize;
    if (entry_count < 0 || entry_count > records - static_cast<int32_t>(offsets.size())) {
      Damaged(database, "directory entry count out of range");
    }
    if (path_length < 0 || path_length > kPathFieldWidth) {
      Damaged(database, "directory path length out of range");
    }
    const size_t need = path_length + size_t{kFileRecordSize} * entry_count;
    if (available - at < need) Damaged(database, "data block runs past the end of the file");
    at += path_length;
    for (int i = 0; i < entry_count; ++i, at += kFileRecordSize) offsets.push_back(at);
  }
  if (static_cast<int32_t>(offsets.size()) != records) {
    Damaged(database, "entry counts do not add up to the file count");
  }
  block_size = at;
  return offsets;
}

// Adds the comment record at `position` as stored (length and text) to `data` and returns
// its new position; 0, adding nothing, for a length of 0. Checked as ReadComment checks it.
int64_t CopyComment(const Database& database, DataWindow& window, int32_t position,
                    DataWriter& data) {
  if (position < DataAreaPosition(database.slot_count)) {
    Damaged(database, "comment position outside the data area");
  }
  if (int64_t{position} + kCommentLengthSize - 1 > window.length()) {
    Damaged(database, "comment runs past the end of the file");
  }
  const int16_t length = GetInt16(window.Peek(position, kCommentLengthSize));
  if (length < 0) Damaged(database, "negative comment length");
  // A comment of no text is no comment: the new record points nowhere.
  if (length == 0) return 0;
  const size_t size = kCommentLengthSize + static_cast<size_t>(length);
  if (int64_t{position} - 1 + static_cast<int64_t>(size) > window.length()) {
    Damaged(database, "comment runs past the end of the file");
  }
  const int64_t new_position = data.next();
  data.Add(window.Peek(position, size), size);
  return new_position;
}

// Adds every disk in use to `data` and gives it its new data position in `table`.
void WriteDisks(const Database& database, std::vector<DiskRecord>& table, DataWriter& data) {
  DataWindow window(database.file());
  const int64_t data_start = DataAreaPosition(database.slot_count);
  for (const int16_t slot : database.in_use_order) {
    DiskRecord& disk = table[slot - 1];
    disk.data_position = static_cast<int32_t>(data.next());
    const int32_t records = disk.file_record_count;
    // A disk without file records has no block to copy.
    if (records == 0) continue;
    const int directories = disk.directory_count;
    if (records < 0 || records > kMaxListCount || directories < 1 || directories > kMaxListCount) {
      Damaged(database, "disk record counts out of range");
    }
    const int32_t old_position = database.disk(slot).data_position;
    if (old_position < data_start || old_position > window.length()) {
      Damaged(database, "data position outside the data area");
    }
    const int64_t most = int64_t{kFileRecordSize} * records +
                         int64_t{kDirectoryHeaderSize + kPathFieldWidth} * directories;
    const auto available = static_cast<size_t>(std::min(most, window.length() - old_position + 1));
    const uint8_t* bytes = window.Read(old_position, available);
    size_t size = 0;
    const std::vector<size_t> offsets = RecordOffsets(database, disk, bytes, available, size);
    const size_t block = data.Add(bytes, size);

    // The comments follow the block, in record order; each record points at its own copy.
    for (const size_t offset : offsets) {
      const size_t field = block + offset + kFileNameWidth + 4;
      const int32_t position = GetInt32(data.At(field));
      if (position < 1) continue;
      const int64_t copied = CopyComment(database, window, position, data);
      PutInt32(data.At(field), static_cast<int32_t>(copied));
    }
    data.Flush();
  }
}

}  // namespace

void RewriteDatabase(Database& database, int16_t slot_count, NewFile::Naming naming) {
  if (!database.file().is_open()) throw IoError("no database is open", EBADF);
  if (slot_count < database.slot_count || slot_count < 1) {
    throw IoError("a database cannot lose slots", EINVAL);
  }
  // A database reached through a symbolic link is replaced where it lies, and the link kept.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(database.file().path(), error);
  const std::string path = error ? database.file().path() : real.string();
  std::vector<DiskRecord> table(database.disks.begin(), database.disks.end());
  table.resize(static_cast<size_t>(slot_count));  // further slots never used

  NewFile out(path, naming);
  out.KeepPermissionsOf(path);
  DataWriter data(out, DataAreaPosition(slot_count));
  WriteDisks(database, table, data);
  data.Flush(/*all=*/true);

  std::vector<uint8_t> head(DataAreaPosition(slot_count) - 1);
  EncodeHeader({slot_count, 0, 0}, head.data());
  for (int k = 1; k <= slot_count; ++k) {
    EncodeDiskRecord(table[k - 1], head.data() + SlotPosition(k) - 1);
  }
  out.WriteAt(1, head);
  try {
    out.Commit(/*replace_existing=*/true);
  } catch (const IoError&) {
    // Named but the folder not made durable: the new file is in place, whole and durable, and
    // the old one is gone from the name, so the rewrite has happened.
    if (!out.named()) throw;
  }
  ClearDatabase(database);
}

}  // namespace qb
