#include "app/inspect_commands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/ordered_chunks.h"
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

// Records [begin, end) of the listed disk, and where the first lies: the directory header
// before it and how many records of that directory are left from it on.
struct RecordRange {
  int begin;
  int end;
  size_t directory;
  int left_in_directory;
};

// A range of about this many records is made on one thread.
constexpr int kRangeRecords = 4096;
// Each thread's comment reads: a range's comments take one or two.
constexpr size_t kCommentReadSize = 64 * 1024;

std::vector<RecordRange> SplitRecords(const LoadedDisk& disk) {
  std::vector<RecordRange> ranges;
  const int records = static_cast<int>(disk.files.size());
  size_t directory = 0;
  int left = 0;
  for (int j = 0; j < records; ++j) {
    while (left == 0) left = disk.directories[directory++].entry_count;
    if (j % kRangeRecords == 0) {
      if (!ranges.empty()) ranges.back().end = j;
      ranges.push_back({j, records, directory - 1, left});
    }
    --left;
  }
  return ranges;
}

// The File List lines of ranges of one disk, with the directory, date and time, and comment
// of each file. One per thread: each reads the comments through a window of its own.
class FileLines {
 public:
  FileLines(const Database& db, const LoadedDisk& disk)
      : disk_(disk), comments_(db, kCommentReadSize) {}

  void Make(const RecordRange& range, ChunkText& text) {
    size_t directory = range.directory;
    int left = range.left_in_directory;
    std::string path = PathText(directory);
    for (int j = range.begin; j < range.end; ++j) {
      while (left == 0) {
        left = disk_.directories[++directory].entry_count;
        path = PathText(directory);
      }
      --left;
      const FileRecord& file = disk_.files[j];
      out_.clear();
      line_.clear();
      AppendFileListLine(file, line_);
      AppendCp437AsUtf8(line_, out_);
      out_ += '\t';
      out_ += path;
      out_ += '\t';
      out_ += dates_.Of(file);
      out_ += '\t';
      AppendCp437AsUtf8(comments_.CommentReadingAhead(file.comment_position), out_);
      out_ += '\n';
      text.Put(out_);
    }
  }

 private:
  std::string PathText(size_t directory) const {
    return Cp437ToUtf8(TrimRight(disk_.directories[directory].path));
  }

  const LoadedDisk& disk_;
  BlockReader comments_;
  DateTimeBox dates_;
  std::string line_;
  std::string out_;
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
  try {
    const LoadedDisk disk = db.disk(slot).file_record_count > 0 ? LoadDisk(db, slot) : LoadedDisk();
    const std::vector<RecordRange> ranges = SplitRecords(disk);
    // A long listing is made on several threads and written in its order.
    const size_t threads =
        std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, ranges.size()});
    std::vector<std::unique_ptr<FileLines>> lines;
    std::vector<ChunkMaker> makers;
    for (size_t i = 0; i < threads; ++i) {
      FileLines& made = *lines.emplace_back(std::make_unique<FileLines>(db, disk));
      makers.emplace_back(
          [&made, &ranges](size_t range, ChunkText& text) { made.Make(ranges[range], text); });
    }
    WriteInOrder(ranges.size(), makers, [](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return !std::ferror(stdout);
    });
  } catch (const IoError&) {
    return Fail(ReadError(database_path));
  } catch (const std::system_error& e) {
    return Fail(std::string("quillbox: cannot start the listing: ") + e.what());
  }
  return 0;
}

}  // namespace qb
