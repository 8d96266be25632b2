#include "ui/comment_saving.h"

#include <vector>

#include "database/dead_counters.h"
#include "database/disk_block.h"
#include "platform/host/io_error.h"

namespace qb {
bool SaveCommentToDatabase(Database& database, int slot, int record, int old_length,
                           const std::string& new_text) {
  const std::string text = new_text.substr(0, kMaxCommentLength);
  const int new_length = static_cast<int>(text.size());
  if (new_length == 0 && old_length == 0) return false;

  FileRecord& file = database.loaded.files.at(record);
  const FileRecord saved_record = file;
  const int32_t saved_dead_bytes = database.dead_bytes;
  const int64_t saved_length = database.file.Length();
  std::vector<uint8_t> overwritten;  // the old record's bytes, when written over in place

  try {
    // The comment lands before the block that points to it, and the counter last.
    if (new_length == 0) {
      file.comment_position = 0;
      database.dead_bytes = RaisedDeadCounter(database.dead_bytes, old_length);
    } else if (new_length <= old_length) {
      database.dead_bytes = RaisedDeadCounter(database.dead_bytes, old_length - new_length);
      if (file.comment_position > 0) {
        overwritten = database.file.ReadAt(file.comment_position, 2 + new_length);
        database.file.WriteAt(file.comment_position, EncodeCommentRecord(text));
      }
    } else {
      database.dead_bytes = RaisedDeadCounter(database.dead_bytes, old_length);
      file.comment_position = AppendToDatabase(database, EncodeCommentRecord(text));
    }
    WriteDiskBlock(database, slot);
    WriteDeadBytes(database);
  } catch (const IoError&) {
    // Best effort: the old bytes back, the appended tail gone, memory as before.
    try {
      file = saved_record;
      database.dead_bytes = saved_dead_bytes;
      if (!overwritten.empty()) database.file.WriteAt(saved_record.comment_position, overwritten);
      WriteDiskBlock(database, slot);
      WriteDeadBytes(database);
      database.file.Truncate(saved_length);
    } catch (const IoError&) {
    }
    throw;
  }
  return true;
}

}  // namespace qb
