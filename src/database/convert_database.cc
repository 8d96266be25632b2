#include "database/convert_database.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "base/little_endian.h"
#include "database/database_layout.h"
#include "database/disk_block.h"
#include "database/records.h"
#include "platform/host/binary_file.h"
#include "platform/host/io_error.h"
#include "platform/host/new_file.h"

namespace qb {
namespace {

std::string WithLastThree(const std::string& path, const std::string& replacement) {
  // Only the file name's characters are replaced, so a short name never reaches the folder.
  const size_t name_start = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
  const size_t cut = std::max(name_start, path.size() < 3 ? 0 : path.size() - 3);
  return path.substr(0, cut) + replacement;
}

// One disk in use of the old file, with where its new block goes.
struct ConvertedDisk {
  int slot = 0;
  int32_t list_position = 0;
  int16_t file_count = 0;
};

int32_t StoredPosition(int64_t position) {
  if (position > std::numeric_limits<int32_t>::max()) {
    throw IoError("converted database too large for its positions", EFBIG);
  }
  return static_cast<int32_t>(position);
}

std::vector<uint8_t> DiskTableBytes(const std::vector<DiskRecord>& disks) {
  std::vector<uint8_t> bytes(size_t{kDiskRecordSize} * disks.size());
  for (size_t k = 0; k < disks.size(); ++k) EncodeDiskRecord(disks[k], &bytes[kDiskRecordSize * k]);
  return bytes;
}

// The root-directory block of one old disk: its file names, no dates, the given comment
// positions (all 0 in the first pass).
LoadedDisk RootBlock(const std::vector<uint8_t>& list, int file_count) {
  LoadedDisk block;
  block.directories.push_back(MakeDirectoryHeader(static_cast<int16_t>(file_count), "\\"));
  block.files.resize(file_count);
  for (int i = 0; i < file_count; ++i) {
    block.files[i].file_name = std::string_view(
        reinterpret_cast<const char*>(&list[kOldFileEntrySize * i]), kFileNameWidth);
  }
  return block;
}

// Writes the current-format copy of the database at `path` into `out`.
void Convert(const std::string& path, NewFile& out) {
  BinaryFile old = BinaryFile::Open(path, BinaryFile::Mode::kReadOnly);
  const int64_t length = old.Length();
  const std::vector<uint8_t> start =
      old.ReadAt(1, static_cast<size_t>(std::min(length, kMaxSlotAreaSize)));
  if (!FitsEarlierLayout(start, length)) {
    throw IoError(path + " is not a database of the earlier format", EINVAL);
  }
  const int slots = GetInt16(start.data());

  // The disks in use, packed into slots 1, 2, ... in their old order; the rest never used.
  std::vector<DiskRecord> table(slots);
  std::vector<ConvertedDisk> in_use;
  for (int k = 0; k < slots; ++k) {
    const OldDiskEntry entry = DecodeOldDiskEntry(&start[kHeaderSize + kOldDiskEntrySize * k]);
    if (IsFreeSlotName(entry.disk_name.data())) continue;
    DiskRecord& disk = table[in_use.size()];
    disk.disk_name = entry.disk_name;
    disk.free_space = entry.free_space;
    disk.file_record_count = entry.file_count;
    disk.directory_count = entry.file_count > 0 ? 1 : 0;
    in_use.push_back({static_cast<int>(in_use.size()) + 1, entry.list_position, entry.file_count});
  }

  uint8_t header[kHeaderSize];
  EncodeHeader({static_cast<int16_t>(slots), 0, 0}, header);
  out.WriteAt(1, header, sizeof header);
  out.WriteAt(kHeaderSize + 1, DiskTableBytes(table));

  // First pass: each block with its names and no comments, appended in slot order.
  int64_t end = DataAreaPosition(slots);
  for (const ConvertedDisk& disk : in_use) {
    DiskRecord& record = table[disk.slot - 1];
    record.data_position = StoredPosition(end);
    if (disk.file_count == 0) continue;
    const std::vector<uint8_t> list =
        old.ReadAt(disk.list_position, size_t{kOldFileEntrySize} * disk.file_count);
    const std::vector<uint8_t> block = EncodeDiskBlock(RootBlock(list, disk.file_count), 1);
    out.WriteAt(end, block);
    end += static_cast<int64_t>(block.size());
  }
  out.WriteAt(kHeaderSize + 1, DiskTableBytes(table));

  // Second pass: the comments copied after all blocks, each block rewritten in place with them.
  for (const ConvertedDisk& disk : in_use) {
    if (disk.file_count == 0) continue;
    const std::vector<uint8_t> list =
        old.ReadAt(disk.list_position, size_t{kOldFileEntrySize} * disk.file_count);
    LoadedDisk block = RootBlock(list, disk.file_count);
    for (int i = 0; i < disk.file_count; ++i) {
      const int32_t comment = GetInt32(&list[kOldFileEntrySize * i + kFileNameWidth]);
      if (comment < 1) continue;
      uint8_t length_bytes[kCommentLengthSize];
      old.ReadAt(comment, length_bytes, sizeof length_bytes);
      const int16_t text_length = GetInt16(length_bytes);
      if (text_length <= 0) continue;
      std::vector<uint8_t> record = old.ReadAt(comment, kCommentLengthSize + text_length);
      block.files[i].comment_position = StoredPosition(end);
      out.WriteAt(end, record);
      end += static_cast<int64_t>(record.size());
    }
    out.WriteAt(table[disk.slot - 1].data_position, EncodeDiskBlock(block, 1));
  }
  StoredPosition(end - 1);
  old.Close();
}

}  // namespace

std::string KeptCopyPath(const std::string& path) {
  return WithLastThree(path, "QBZ");
}

void ConvertDatabase(const std::string& path) {
  const std::string kept = KeptCopyPath(path);
  if (kept == path) throw IoError("no name for the kept copy of " + path, EINVAL);
  // The copy is written as a new file that takes the database's name only at the end, once
  // the old file has moved to the kept name: no temporary name (and so nothing already under
  // one, such as a link) is ever opened, and a failure or a kill leaves no copy behind.
  NewFile converted(path);
  Convert(path, converted);
  RenameFile(path, kept, /*replace_existing=*/false);
  try {
    converted.Commit(/*replace_existing=*/false);
  } catch (const IoError&) {
    // Put the old database back under its own name rather than leave nothing there.
    try {
      RenameFile(kept, path, /*replace_existing=*/false);
    } catch (const IoError&) {
    }
    throw;
  }
}

}  // namespace qb
