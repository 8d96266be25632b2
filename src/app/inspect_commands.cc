#include "app/inspect_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "app/shell_errors.h"
#include "base/cp437.h"
#include "base/text.h"
#include "database/database.h"
#include "database/list_lines.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "search/block_reader.h"

namespace qb {
namespace {

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

using shell::Fail;
using shell::ReadError;

// Standard output through a buffer of our own, written out each time it fills: a listing of
// any length costs the memory of one buffer and few writes.
class BufferedOutput {
 public:
  BufferedOutput() : buffer_(kSize) {}

  // Room for `size` bytes, what is buffered written out first when it would not fit; nullptr
  // when the output refused that. Advance takes what was put there.
  char* Room(size_t size) {
    if (used_ + size > buffer_.size()) {
      if (!Flush()) return nullptr;
      if (size > buffer_.size()) buffer_.resize(size);
    }
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }

  // False when the output refused a write (the caller's final flush reports it).
  bool Flush() {
    std::fwrite(buffer_.data(), 1, used_, stdout);
    used_ = 0;
    return !std::ferror(stdout);
  }

 private:
  static constexpr size_t kSize = 256 * 1024;

  std::vector<char> buffer_;
  size_t used_ = 0;
};

// A typed (UTF-8) name as the CP437 bytes a disk record would hold; nullopt when it has a
// character that CP437 lacks, or is not valid UTF-8.
std::optional<std::string> Utf8ToCp437(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (next & 0x3F);
    }
    const std::optional<uint8_t> byte = UnicodeToCp437(code);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += length;
  }
  return out;
}

}  // namespace

int InspectInfo(const std::string& database_path) {
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  Print("slots: " + std::to_string(db.slot_count) + "\n" +
        "disks in use: " + std::to_string(db.disks_in_use_count) + "\n" +
        "file records: " + std::to_string(db.total_file_records) + "\n" +
        "dead file records: " + std::to_string(db.dead_file_records) + "\n" +
        "dead bytes: " + std::to_string(db.dead_bytes) + "\n" +
        "wasted space: " + std::to_string(db.wasted_space_percentage) + "%\n" +
        "size: " + std::to_string(db.size_in_k) + "K\n");
  return 0;
}

int InspectDisks(const std::string& database_path) {
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  BufferedOutput output;
  for (int i = 0; i < db.disks_in_use_count; ++i) {
    char line[kDiskListLineRoom];
    const char* end = PutDiskListLine(db.disk(db.in_use_order[i]), line);
    char* out = output.Room(kMaxUtf8PerCp437 * kDiskListLineRoom + 1);
    if (out == nullptr) return 0;  // the caller's final flush reports it
    out = PutCp437AsUtf8(std::string_view(line, static_cast<size_t>(end - line)), out);
    *out++ = '\n';
    output.Advance(out);
  }
  output.Flush();
  return 0;
}

namespace {

// The File List's date-and-time text of a record, made again only when the date or time
// differs from the last one's: the files of a diskette mostly share a few.
class DateTimeBox {
 public:
  const std::string& Of(const FileRecord& file) {
    if (!filled_ || file.file_date != date_ || file.file_time != time_) {
      text_.clear();
      AppendDateTimeBoxText(file, text_);
      date_ = file.file_date;
      time_ = file.file_time;
      filled_ = true;
    }
    return text_;
  }

 private:
  bool filled_ = false;
  int16_t date_ = 0;
  int16_t time_ = 0;
  std::string text_;
};

// The File List lines of one disk, each with the directory, date and time, and comment of its
// file, made straight from the stored records into a buffer written out as it fills. A disk
// holds at most 32,767 records, so one thread makes them faster than more could start.
class FileLines {
 public:
  explicit FileLines(const Database& db) : block_(db, 0), comments_(db, kCommentReadSize) {}

  // False when the output refused a write: nothing more is written. A damaged comment throws
  // IoError once the lines before it are written.
  bool Write(int slot) {
    try {
      for (const BlockReader::Directory& directory : block_.Block(slot)) {
        path_ = Cp437ToUtf8(TrimRight(directory.path));
        const uint8_t* record = directory.records;
        for (int i = 0; i < directory.entry_count; ++i, record += kFileRecordSize) {
          if (!Line(record)) return false;
        }
      }
    } catch (const IoError&) {
      output_.Flush();
      std::fflush(stdout);  // out before the error on standard error
      throw;
    }
    return output_.Flush();
  }

 private:
  // Each comment read takes this much in, so the comments after a block come in a few reads.
  static constexpr size_t kCommentReadSize = 64 * 1024;

  bool Line(const uint8_t* record) {
    FileRecord file;  // laid out as stored
    std::memcpy(&file, record, sizeof file);
    const std::string_view comment = comments_.CommentReadingAhead(file.comment_position);
    const std::string& date_time = dates_.Of(file);
    char line[kFileListLineRoom];
    const char* line_end = PutFileListLine(file, line);
    char* out = output_.Room(kMaxUtf8PerCp437 * (kFileListLineRoom + comment.size()) +
                             path_.size() + date_time.size() + 4);
    if (out == nullptr) return false;
    out = PutCp437AsUtf8(std::string_view(line, static_cast<size_t>(line_end - line)), out);
    *out++ = '\t';
    out = std::copy(path_.begin(), path_.end(), out);
    *out++ = '\t';
    out = std::copy(date_time.begin(), date_time.end(), out);
    *out++ = '\t';
    out = PutCp437AsUtf8(comment, out);
    *out++ = '\n';
    output_.Advance(out);
    return true;
  }

  BlockReader block_;
  BlockReader comments_;
  DateTimeBox dates_;
  std::string path_;  // of the directory whose lines are being made, as UTF-8
  BufferedOutput output_;
};

}  // namespace

int InspectFiles(const std::string& database_path, const std::string& disk_name) {
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  const std::optional<std::string> wanted = Utf8ToCp437(disk_name);
  int slot = 0;
  for (int i = 0; wanted && slot == 0 && i < db.disks_in_use_count; ++i) {
    const int k = db.in_use_order[i];
    if (TrimRight(db.disk(k).disk_name) == TrimRight(*wanted)) slot = k;
  }
  if (slot == 0) return Fail("No disk named " + disk_name + ".");
  try {
    // A refused write ends the listing; the caller's final flush reports it.
    FileLines(db).Write(slot);
  } catch (const IoError&) {
    return Fail(ReadError(database_path));
  }
  return 0;
}

}  // namespace qb
