#include "database/comment_saving.h"

#include "database/database_edit.h"
#include "database/disk_block.h"
#include "platform/host/io_error.h"

namespace qb {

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
    } else if (new_length <= old_length) {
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
