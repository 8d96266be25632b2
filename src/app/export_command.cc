#include "app/export_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/export_text.h"
#include "app/shell_errors.h"
#include "base/text.h"
#include "platform/host/io_error.h"
#include "search/block_reader.h"

namespace qb {
namespace {

using Json = nlohmann::ordered_json;

// Output gathered into large writes. Rows are written straight into the buffer: Room makes
// space for the most a row can take, Advance takes what was written. A write that fails ends
// the export (the caller's final flush reports it).
class Output {
 public:
  Output() : buffer_(2 * kChunk) {}
  ~Output() { Flush(); }

  char* Room(size_t size) {
    if (used_ + size > buffer_.size()) {
      Flush();
      if (size > buffer_.size()) buffer_.resize(size);
    }
    return buffer_.data() + used_;
  }
  void Advance(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
  void Put(std::string_view text) {
    Advance(std::copy(text.begin(), text.end(), Room(text.size())));
  }

  // False once standard output refused a write.
  bool Written() {
    if (used_ >= kChunk) Flush();
    return !std::ferror(stdout);
  }
  void Flush() {
    if (used_ > 0) std::fwrite(buffer_.data(), 1, used_, stdout);
    used_ = 0;
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  std::vector<char> buffer_;
  size_t used_ = 0;
};

std::string Utf8(std::string_view cp437) {
  std::string out;
  AppendExportText(cp437, out);
  return out;
}

// The database as the window names it: the file's name, upper-cased.
std::string DatabaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return ToUpper(slash == std::string::npos ? path : path.substr(slash + 1));
}

// One disk's rows, in block order, each entry under the directory before it.
template <typename Row>
void ForEachEntry(BlockReader& reader, int slot, const Row& row) {
  const std::vector<BlockReader::Entry>& entries = reader.Entries(slot);
  size_t next = 0;
  for (const BlockReader::Directory& directory : reader.Directories()) {
    for (int i = 0; i < directory.entry_count; ++i) row(directory, entries[next++]);
  }
}

// "1991-03-07,14:22:06", or "," when the File List shows no date; the last one kept, as
// the files of a diskette mostly share a few dates. Put copies a fixed size (kRoom) and counts
// what belongs to the fields.
class DateTimeFields {
 public:
  static constexpr size_t kRoom = kIsoDateSize + 1 + kIsoTimeSize;

  char* Put(const BlockReader::Entry& entry, char* out) {
    const int16_t date = entry.file_date();
    if (!HasShownDate(date)) {
      *out = ',';
      return out + 1;
    }
    const int16_t time = entry.file_time();
    if (date != date_ || time != time_ || !filled_) {
      PutIsoTime(time, PutIsoDate(date, text_) + 1);
      text_[kIsoDateSize] = ',';
      date_ = date;
      time_ = time;
      filled_ = true;
    }
    std::memcpy(out, text_, kRoom);
    return out + kRoom;
  }

 private:
  int16_t date_ = 0;
  int16_t time_ = 0;
  bool filled_ = false;
  char text_[kRoom];
};

// The rows of the CSV, one call per entry.
class CsvRows {
 public:
  CsvRows(BlockReader& reader, Output& output) : reader_(reader), output_(output) {}

  void StartDisk(const DiskRecord& disk) {
    disk_field_.clear();
    AppendCsvField(TrimRight(disk.disk_name), disk_field_);
    directory_ = nullptr;
  }

  void Row(const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
    if (directory_ != &directory) {
      leading_ = disk_field_ + ",";
      AppendCsvField(directory.path, leading_);
      leading_ += ',';
      directory_ = &directory;
    }
    const std::string_view comment =
        entry.comment_position > 0 ? reader_.Comment(entry.comment_position) : std::string_view();
    char* out = output_.Room(leading_.size() + CsvFieldRoom(kFileNameWidth) +
                             DateTimeFields::kRoom + CsvFieldRoom(comment.size()) + 4);
    out = std::copy(leading_.begin(), leading_.end(), out);
    out = PutCsvName(entry.name, out);
    *out++ = ',';
    out = dates_.Put(entry, out);
    *out++ = ',';
    if (!comment.empty()) out = PutCsvField(comment, out);
    *out++ = '\r';
    *out++ = '\n';
    output_.Advance(out);
  }

 private:
  BlockReader& reader_;
  Output& output_;
  std::string disk_field_;
  std::string leading_;  // the disk and directory fields of the rows of one directory
  const BlockReader::Directory* directory_ = nullptr;
  DateTimeFields dates_;
};

void ExportCsv(const Database& db, BlockReader& reader, Output& output) {
  output.Put("disk,directory,name,date,time,comment\r\n");
  CsvRows rows(reader, output);
  for (const int16_t slot : db.in_use_order) {
    rows.StartDisk(db.disk(slot));
    ForEachEntry(reader, slot,
                 [&rows](const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
                   rows.Row(directory, entry);
                 });
    if (!output.Written()) return;
  }
}

// A text as a JSON string (the library escapes it), or null when it is empty.
std::string JsonText(std::string_view cp437) {
  return cp437.empty() ? "null" : Json(Utf8(cp437)).dump();
}

// The document written piece by piece: every string through the library, the objects and
// arrays around them by hand, so nothing grows with the catalogue.
void ExportJson(const std::string& path, const Database& db, BlockReader& reader, Output& output) {
  // A host name need not be UTF-8: what is not is replaced rather than refused.
  output.Put("{\"database\":" +
             Json(DatabaseName(path)).dump(-1, ' ', false, Json::error_handler_t::replace) +
             ",\"disks\":[");
  bool first_disk = true;
  std::string directory_text;
  const BlockReader::Directory* directory_of_text = nullptr;
  std::string row;
  for (const int16_t slot : db.in_use_order) {
    const DiskRecord& disk = db.disk(slot);
    output.Put(first_disk ? "\n" : ",\n");
    first_disk = false;
    output.Put("{\"name\":" + Json(Utf8(TrimRight(disk.disk_name))).dump() + ",\"free_space\":" +
               (disk.free_space == -1 ? std::string("null") : std::to_string(disk.free_space)) +
               ",\"files\":[");
    bool first_file = true;
    directory_of_text = nullptr;
    ForEachEntry(reader, slot,
                 [&](const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
                   if (directory_of_text != &directory) {
                     directory_text = Json(Utf8(directory.path)).dump();
                     directory_of_text = &directory;
                   }
                   row = first_file ? "{\"directory\":" : ",{\"directory\":";
                   first_file = false;
                   row += directory_text;
                   row += ",\"name\":" + Json(Utf8(TrimRight(entry.name))).dump();
                   if (HasShownDate(entry.file_date())) {
                     char date[kIsoDateSize];
                     char time[kIsoTimeSize];
                     PutIsoDate(entry.file_date(), date);
                     PutIsoTime(entry.file_time(), time);
                     row += ",\"date\":\"" + std::string(date, sizeof date) + "\",\"time\":\"" +
                            std::string(time, sizeof time) + "\"";
                   } else {
                     row += ",\"date\":null,\"time\":null";
                   }
                   row += ",\"comment\":" + JsonText(entry.comment_position > 0
                                                         ? reader.Comment(entry.comment_position)
                                                         : std::string_view());
                   row += '}';
                   output.Put(row);
                 });
    output.Put("]}");
    if (!output.Written()) return;
  }
  output.Put("\n]}\n");
}

}  // namespace

int ExportCommand(const std::string& database_path, ExportFormat format) {
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  BlockReader reader(db);
  Output output;
  try {
    if (format == ExportFormat::kCsv) {
      ExportCsv(db, reader, output);
    } else {
      ExportJson(database_path, db, reader, output);
    }
  } catch (const IoError&) {
    output.Flush();
    return shell::Fail(shell::ReadError(database_path));
  }
  return 0;
}

}  // namespace qb
