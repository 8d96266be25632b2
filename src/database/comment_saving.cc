#include "database/comment_saving.h"

#include <algorithm>

#include "database/database_edit.h"
#include "database/disk_block.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// Whether the bytes from `begin` up to `end` (1-based, end excluded) lie in the data area and
// outside every disk's block. A damaged file can point a comment into a block; writing it in
// place would then write over that disk. A block that cannot be loaded counts at the most it
// could reach.
bool OutsideEveryBlock(const Database& database, int64_t begin, int64_t end) {
  if (begin < DataAreaPosition(database.slot_count)) return false;
  for (const int slot : database.in_use_order) {
    const DiskRecord& disk = database.disk(slot);
    if (disk.file_record_count <= 0) continue;
    const int64_t start = disk.data_position;
    const int64_t most = int64_t{kFileRecordSize} * disk.file_record_count +
                         int64_t{kDirectoryHeaderSize + kPathFieldWidth} *
                             std::max<int64_t>(disk.directory_count, 1);
    if (start >= end || start + most <= begin) continue;
    int64_t size = most;
    try {
      size = LoadDisk(database, slot).BlockSize();
    } catch (const IoError&) {
      // Damaged: the most it could reach.
    }
    if (start + size > begin) return false;
  }
  return true;
}

}  // namespace

bool SaveCommentToDatabase(Database& database, int slot, LoadedDisk& disk, int record,
                           std::string_view text) {
  text = text.substr(0, kMaxCommentLength);
  FileRecord& file = disk.files.at(record);
  const int32_t old_position = file.comment_position;
  const int64_t old_length = static_cast<int64_t>(ReadComment(database, old_position).size());
  const auto new_length = static_cast<int64_t>(text.size());
  if (new_length == 0 && old_length == 0) return false;

  try {
    // The comment lands before the block that points to it, and the counter last.
    DatabaseEdit edit(database);
    int64_t dead = old_length;
    if (new_length == 0) {
      file.comment_position = 0;
    } else if (new_length <= old_length &&
               OutsideEveryBlock(database, old_position,
                                 old_position + kCommentLengthSize + old_length)) {
      dead = old_length - new_length;
      edit.OverwriteComment(old_position, text);
    } else {
      file.comment_position = edit.AppendComment(text);
    }
    edit.WriteDiskBlock(slot, disk);
    edit.RaiseDeadCounters(0, dead);
    edit.Commit();
  } catch (const IoError&) {
    file.comment_position = old_position;
    throw;
  }
  return true;
}

}  // namespace qb
