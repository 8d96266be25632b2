#include "app/export_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "app/export_text.h"
#include "app/ordered_chunks.h"
#include "app/pipe_buffer.h"
#include "app/shell_errors.h"
#include "base/text.h"
#include "platform/host/io_error.h"
#include "search/block_reader.h"

namespace qb {
namespace {

using Json = nlohmann::ordered_json;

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

// The disks of db.in_use_order[begin, end): one chunk of the export, made on its own thread.
struct DiskRange {
  size_t begin;
  size_t end;
};

// About this many file records to a chunk: enough to keep a thread busy for a while (few
// hand-overs between the threads), few enough that the chunks held at once stay small (a
// chunk always takes whole disks).
constexpr int64_t kChunkRecords = 16 * 1024;
// Each thread's reads: a chunk's blocks take a few, without reading far past them.
constexpr size_t kReadSize = 64 * 1024;

// The disks in slot order cut into chunks; one (empty) chunk for a database without disks,
// so the header is still written.
std::vector<DiskRange> SplitIntoChunks(const Database& db) {
  std::vector<DiskRange> chunks;
  size_t begin = 0;
  int64_t records = 0;
  for (size_t i = 0; i < db.in_use_order.size(); ++i) {
    const int32_t disk_records = db.disk(db.in_use_order[i]).file_record_count;
    records += 1 + std::max(0, disk_records);
    if (records >= kChunkRecords) {
      chunks.push_back({begin, i + 1});
      begin = i + 1;
      records = 0;
    }
  }
  if (begin < db.in_use_order.size() || chunks.empty()) {
    chunks.push_back({begin, db.in_use_order.size()});
  }
  return chunks;
}

// Up to eight threads for the CSV: past that, starting them and sharing the memory bus cost
// more than they give (and through a pipe they leave the reader less of the machine). The
// JSON library looks up the locale for every string it writes, which threads contend for, so
// fewer still there.
unsigned ExportThreads(ExportFormat format) {
  const unsigned most = format == ExportFormat::kCsv ? 8 : 4;
  return std::clamp(std::thread::hardware_concurrency(), 1u, most);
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
  CsvRows(BlockReader& reader, ChunkText& output) : reader_(reader), output_(output) {}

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
  ChunkText& output_;
  std::string disk_field_;
  std::string leading_;  // the disk and directory fields of the rows of one directory
  const BlockReader::Directory* directory_ = nullptr;
  DateTimeFields dates_;
};

void CsvChunk(const Database& db, BlockReader& reader, const DiskRange& disks, ChunkText& output) {
  if (disks.begin == 0) output.Put("disk,directory,name,date,time,comment\r\n");
  CsvRows rows(reader, output);
  for (size_t i = disks.begin; i < disks.end; ++i) {
    const int16_t slot = db.in_use_order[i];
    rows.StartDisk(db.disk(slot));
    ForEachEntry(reader, slot,
                 [&rows](const BlockReader::Directory& directory, const BlockReader::Entry& entry) {
                   rows.Row(directory, entry);
                 });
  }
}

// A text as a JSON string (the library escapes it), or null when it is empty.
std::string JsonText(std::string_view cp437) {
  return cp437.empty() ? "null" : Json(Utf8(cp437)).dump();
}

// The document written piece by piece: every string through the library, the objects and
// arrays around them by hand, so nothing grows with the catalogue. The first chunk opens it,
// the last closes it.
void JsonChunk(const std::string& path, const Database& db, BlockReader& reader,
               const DiskRange& disks, bool last, ChunkText& output) {
  if (disks.begin == 0) {
    // A host name need not be UTF-8: what is not is replaced rather than refused.
    output.Put("{\"database\":" +
               Json(DatabaseName(path)).dump(-1, ' ', false, Json::error_handler_t::replace) +
               ",\"disks\":[");
  }
  std::string directory_text;
  const BlockReader::Directory* directory_of_text = nullptr;
  std::string row;
  for (size_t i = disks.begin; i < disks.end; ++i) {
    const int16_t slot = db.in_use_order[i];
    const DiskRecord& disk = db.disk(slot);
    output.Put(i == 0 ? "\n" : ",\n");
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
  }
  if (last) output.Put("\n]}\n");
}

}  // namespace

int ExportCommand(const std::string& database_path, ExportFormat format) {
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  WidenPipeBuffer(STDOUT_FILENO);
  const std::vector<DiskRange> chunks = SplitIntoChunks(db);
  // Each thread reads the database through a window of its own, on a cache line of its own (a
  // reader's lists change with every entry it hands out).
  struct alignas(64) Reader {
    explicit Reader(const Database& db) : reader(db, kReadSize) {}
    BlockReader reader;
  };
  std::vector<std::unique_ptr<Reader>> readers;
  std::vector<ChunkMaker> makers;
  try {
    for (unsigned i = 0; i < ExportThreads(format) && i < chunks.size(); ++i) {
      BlockReader& reader = readers.emplace_back(std::make_unique<Reader>(db))->reader;
      makers.emplace_back([&, format](size_t chunk, ChunkText& text) {
        if (format == ExportFormat::kCsv) {
          CsvChunk(db, reader, chunks[chunk], text);
        } else {
          JsonChunk(database_path, db, reader, chunks[chunk], chunk + 1 == chunks.size(), text);
        }
      });
    }
    // A refused write ends the export; the caller's final flush reports it.
    WriteInOrder(chunks.size(), makers, [](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return !std::ferror(stdout);
    });
  } catch (const IoError&) {
    return shell::Fail(shell::ReadError(database_path));
  } catch (const std::system_error& e) {
    return shell::Fail(std::string("quillbox: cannot start the export: ") + e.what());
  }
  return 0;
}

}  // namespace qb
