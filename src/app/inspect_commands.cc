#include "app/inspect_commands.h"

#include <cstdio>
#include <optional>

#include "app/shell_errors.h"
#include "base/cp437.h"
#include "base/text.h"
#include "database/database.h"
#include "database/disk_block.h"
#include "database/list_lines.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "search/block_reader.h"

namespace qb {
namespace {

// Long listings are written in pieces of about this size, so their memory stays small.
constexpr size_t kOutputPiece = size_t{64} << 10;

void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

using shell::Fail;
using shell::ReadError;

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
  std::string out;
  out.reserve(static_cast<size_t>(db.disks_in_use_count) * 32);
  std::string line;
  for (int i = 0; i < db.disks_in_use_count; ++i) {
    line.clear();
    AppendDiskListLine(db.disk(db.in_use_order[i]), line);
    AppendCp437AsUtf8(line, out);
    out += '\n';
  }
  Print(out);
  return 0;
}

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
  std::string out;
  try {
    const int records = db.disk(slot).file_record_count;
    const LoadedDisk disk = records > 0 ? LoadDisk(db, slot) : LoadedDisk();
    // The comments lie after the block: one reader brings them in a few large reads.
    BlockReader comments(db);
    out.reserve(kOutputPiece + 1024);
    // Walk the headers alongside the records, each record under the header before it.
    size_t directory = 0;
    int left_in_directory = 0;
    std::string path;
    std::string line;
    DateTimeBox dates;
    for (int j = 0; j < records; ++j) {
      while (left_in_directory == 0) {
        const DirectoryHeader& header = disk.directories[directory++];
        left_in_directory = header.entry_count;
        path = Cp437ToUtf8(TrimRight(header.path));
      }
      --left_in_directory;
      const FileRecord& file = disk.files[j];
      line.clear();
      AppendFileListLine(file, line);
      AppendCp437AsUtf8(line, out);
      out += '\t';
      out += path;
      out += '\t';
      out += dates.Of(file);
      out += '\t';
      AppendCp437AsUtf8(comments.CommentReadingAhead(file.comment_position), out);
      out += '\n';
      if (out.size() >= kOutputPiece) {
        Print(out);
        out.clear();
      }
    }
  } catch (const IoError&) {
    return Fail(ReadError(database_path));
  }
  Print(out);
  return 0;
}

}  // namespace qb
