/*
 * Turns the data block of a disk from file bytes into a LoadedDisk and back, and fetches comment
 * texts. LoadDisk checks the slot's counts and position, reads as much as the block could take in
 * one call, and passes the bytes to ParseBlock, which walks header, path and records in turn.
 * EncodeDiskBlock makes the same walk in the other direction and touches no file. Stored content
 * that breaks the format throws IoError with EIO, a bad argument from the caller with EINVAL.
 */
#include "database/disk_block.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "base/little_endian.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

[[noreturn]] void Damaged(const Database& database, const std::string& what) {
  throw IoError(what + " in " + database.file().path(), EIO);
}

// The slot is held against the header's count and the table's real size, so the table is never
// indexed past its end even when the two differ.
const DiskRecord& SlotRecord(const Database& database, int slot) {
  if (slot < 1 || slot > database.slot_count || slot > static_cast<int>(database.disks.size())) {
    throw IoError("no slot " + std::to_string(slot) + " in the open database", EINVAL);
  }
  return database.disk(slot);
}

// Parses a block of `records` file records under `directories` headers from `bytes` into
// `loaded`, reusing its storage.
void ParseBlock(const Database& database, std::span<const uint8_t> bytes, int directories,
                int records, LoadedDisk& loaded) {
  // Both lists get their final size first, because the records are then written in place; the
  // caller has already bounded the two counts.
  loaded.directories.resize(directories);
  loaded.files.resize(records);
  size_t at = 0;
  int next_record = 0;
  for (DirectoryHeader& header : loaded.directories) {
    // The subtraction cannot wrap: `at` moves only over bytes already found to be there.
    if (bytes.size() - at < static_cast<size_t>(kDirectoryHeaderSize)) {
      Damaged(database, "data block runs past the end of the file");
    }
    header.entry_count = GetInt16(&bytes[at]);
    header.path_length = GetInt16(&bytes[at + 2]);
    at += kDirectoryHeaderSize;
    // What is left of `records` is the limit, so a run of records never passes the end of
    // `loaded.files`.
    if (header.entry_count < 0 || header.entry_count > records - next_record) {
      Damaged(database, "directory entry count out of range");
    }
    if (header.path_length < 0 || header.path_length > kPathFieldWidth) {
      Damaged(database, "directory path length out of range");
    }
    // Path and records are checked together before either is copied: a 12-byte path with 3 records
    // needs 12 + 3 x 20 = 72 bytes.
    const size_t need = header.path_length + size_t{kFileRecordSize} * header.entry_count;
    if (bytes.size() - at < need) Damaged(database, "data block runs past the end of the file");
    // Pointers, not indexes: a header with no records may end the block, and the file.
    header.path.assign(reinterpret_cast<const char*>(bytes.data() + at), header.path_length);
    // The path is filled out to the full field width with blanks, while path_length keeps the
    // length as stored.
    header.path.resize(kPathFieldWidth, ' ');
    at += header.path_length;
    if constexpr (std::endian::native == std::endian::little) {
      // The records are laid out in memory as they are stored: one copy for the whole run.
      std::memcpy(loaded.files.data() + next_record, bytes.data() + at,
                  size_t{kFileRecordSize} * header.entry_count);
      next_record += header.entry_count;
      at += size_t{kFileRecordSize} * header.entry_count;
    } else {
      for (int i = 0; i < header.entry_count; ++i, at += kFileRecordSize) {
        DecodeFileRecord(bytes.data() + at, loaded.files[next_record++]);
      }
    }
  }
  // Only too few records can be found here; too many were refused inside the loop.
  if (next_record != records) Damaged(database, "entry counts do not add up to the file count");
}

}  // namespace

LoadedDisk LoadDisk(const Database& database, int slot) {
  LoadedDisk loaded;
  LoadDisk(database, slot, loaded);
  return loaded;
}

void LoadDisk(const Database& database, int slot, LoadedDisk& loaded) {
  // The try covers the slot check as well as the read and the parse, so a caller reusing `loaded`
  // never sees the previous disk or half of this one after a failure.
  try {
    const DiskRecord& disk = SlotRecord(database, slot);
    const int32_t records = disk.file_record_count;
    const int directories = disk.directory_count;
    // This comes before the other checks: with no records, the directory count and data position
    // are not looked at and may hold anything.
    if (records == 0) {
      loaded.directories.clear();
      loaded.files.clear();
      return;
    }
    if (records < 0 || records > kMaxListCount || directories < 1 || directories > kMaxListCount) {
      Damaged(database, "disk record counts out of range");
    }
    const int64_t length = database.file().Length();
    if (disk.data_position < DataAreaPosition(database.slot_count) || disk.data_position > length) {
      Damaged(database, "data position outside the data area");
    }
    // The whole block in one read: the most a valid block can take (every path 144 long), or
    // up to the end of the file when that comes first. Left uninitialised: the read fills it.
    const int64_t most = int64_t{kFileRecordSize} * records +
                         int64_t{kDirectoryHeaderSize + kPathFieldWidth} * directories;
    // Positions count from 1, hence the + 1. For 2 records in 1 directory the most is 2 x 20 + 148
    // = 188 bytes; at position 901 of a 1000-byte file only 100 remain, so 100 are read. The size
    // is at least 1, as the position is not past the end.
    const auto size = static_cast<size_t>(std::min(most, length - disk.data_position + 1));
    const std::unique_ptr<uint8_t[]> bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
    database.file().ReadAt(disk.data_position, bytes.get(), size);
    // The buffer may run on into whatever follows the block; the parse stops by its counts and
    // ignores the rest.
    ParseBlock(database, std::span<const uint8_t>(bytes.get(), size), directories, records, loaded);
  } catch (const IoError&) {
    loaded.directories.clear();
    loaded.files.clear();
    throw;
  }
}

// Headers beyond `directory_count`, and the records under them, are left out of the result.
std::vector<uint8_t> EncodeDiskBlock(const LoadedDisk& disk, int directory_count) {
  if (directory_count < 0 || directory_count > static_cast<int>(disk.directories.size())) {
    throw IoError("fewer directory headers than the directory count", EINVAL);
  }
  std::vector<uint8_t> bytes;
  size_t next_record = 0;
  for (int d = 0; d < directory_count; ++d) {
    const DirectoryHeader& header = disk.directories[d];
    // The records left are compared before the header is appended, so the loop below cannot index
    // past the list.
    if (header.entry_count < 0 || header.path_length < 0 || header.path_length > kPathFieldWidth ||
        static_cast<size_t>(header.entry_count) > disk.files.size() - next_record) {
      throw IoError("directory header does not match the file records", EINVAL);
    }
    AppendDirectoryHeader(header, bytes);
    for (int i = 0; i < header.entry_count; ++i) AppendFileRecord(disk.files[next_record++], bytes);
  }
  return bytes;
}

std::string ReadComment(const Database& database, int32_t position) {
  if (position < 1) return "";
  // A position from 1 up to the data area would take the header or the slot table for a comment.
  if (position < DataAreaPosition(database.slot_count)) {
    Damaged(database, "comment position outside the data area");
  }
  uint8_t length_bytes[kCommentLengthSize];
  database.file().ReadAt(position, length_bytes, sizeof length_bytes);
  // The length is a signed 16-bit value, so even a damaged one asks for at most 32767 bytes.
  const int16_t length = GetInt16(length_bytes);
  if (length < 0) Damaged(database, "negative comment length");
  std::string text(static_cast<size_t>(length), '\0');
  // An empty comment may be the last thing in the file, so no read is tried beyond its length
  // field.
  if (length > 0)
    database.file().ReadAt(int64_t{position} + kCommentLengthSize, text.data(), length);
  return text;
}

}  // namespace qb
