#include "app/export_command.h"

#include <cstdio>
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

// Output gathered into large writes; a write that fails ends the export (the caller's final
// flush reports it).
class Output {
 public:
  Output() { text_.reserve(kChunk + kChunk / 4); }
  ~Output() { Flush(); }

  std::string& text() { return text_; }
  // False once standard output refused a write.
  bool Written() {
    if (text_.size() >= kChunk) Flush();
    return !std::ferror(stdout);
  }
  void Flush() {
    if (!text_.empty()) std::fwrite(text_.data(), 1, text_.size(), stdout);
    text_.clear();
  }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  std::string text_;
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

void ExportCsv(const Database& db, BlockReader& reader, Output& output) {
  std::string& out = output.text();
  out += "disk,directory,name,date,time,comment\r\n";
  std::string disk_field;
  std::string directory_field;
  const BlockReader::Directory* directory_of_field = nullptr;
  for (const int16_t slot : db.in_use_order) {
    disk_field.clear();
    AppendCsvField(TrimRight(db.disk(slot).disk_name), disk_field);
    directory_of_field = nullptr;
    ForEachEntry(reader, slot,
                 [&](const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
                   if (directory_of_field != &directory) {
                     directory_field.clear();
                     AppendCsvField(directory.path, directory_field);
                     directory_of_field = &directory;
                   }
                   out += disk_field;
                   out += ',';
                   out += directory_field;
                   out += ',';
                   AppendCsvField(TrimRight(entry.name), out);
                   out += ',';
                   if (HasShownDate(entry.file_date())) {
                     AppendIsoDate(entry.file_date(), out);
                     out += ',';
                     AppendIsoTime(entry.file_time(), out);
                   } else {
                     out += ',';
                   }
                   out += ',';
                   if (entry.comment_position > 0)
                     AppendCsvField(reader.Comment(entry.comment_position), out);
                   out += "\r\n";
                 });
    if (!output.Written()) return;
  }
}

Json TextOrNull(std::string_view cp437) {
  return cp437.empty() ? Json(nullptr) : Json(Utf8(cp437));
}

// The document written piece by piece: each disk's fields and each file as their own JSON
// values, the arrays around them by hand.
void ExportJson(const std::string& path, const Database& db, BlockReader& reader, Output& output) {
  std::string& out = output.text();
  // A host name need not be UTF-8: what is not is replaced rather than refused.
  out += "{\"database\":" +
         Json(DatabaseName(path)).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ",\"disks\":[";
  bool first_disk = true;
  for (const int16_t slot : db.in_use_order) {
    const DiskRecord& disk = db.disk(slot);
    out += first_disk ? "\n" : ",\n";
    first_disk = false;
    out += "{\"name\":" + Json(Utf8(TrimRight(disk.disk_name))).dump();
    out += ",\"free_space\":" +
           (disk.free_space == -1 ? std::string("null") : std::to_string(disk.free_space));
    out += ",\"files\":[";
    bool first_file = true;
    ForEachEntry(reader, slot,
                 [&](const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
                   const bool dated = HasShownDate(entry.file_date());
                   std::string date, time;
                   if (dated) {
                     AppendIsoDate(entry.file_date(), date);
                     AppendIsoTime(entry.file_time(), time);
                   }
                   const Json file = {
                       {"directory", Utf8(directory.path)},
                       {"name", Utf8(TrimRight(entry.name))},
                       {"date", dated ? Json(date) : Json(nullptr)},
                       {"time", dated ? Json(time) : Json(nullptr)},
                       {"comment", TextOrNull(entry.comment_position > 0
                                                  ? reader.Comment(entry.comment_position)
                                                  : std::string_view())},
                   };
                   if (!first_file) out += ',';
                   first_file = false;
                   out += file.dump();
                   if (out.size() >= (size_t{1} << 20)) output.Written();
                 });
    out += "]}";
    if (!output.Written()) return;
  }
  out += "\n]}\n";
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
