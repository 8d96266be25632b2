#include "app/export_command.h"

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "app/export_text.h"
#include "app/ordered_chunks.h"
#include "app/pipe_buffer.h"
#include "app/shell_errors.h"
#include "base/text.h"
#include "database/records.h"
#include "platform/host/io_error.h"
#include "platform/host/processors.h"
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

// About this many file records to a chunk (a chunk always takes whole disks): enough that a
// thread held up for a moment (a busy virtual machine) seldom holds up the others, which can
// only get two chunks each ahead of the output; few enough that a chunk's text stays in its
// thread's cache.
constexpr int64_t kChunkRecords = 8 * 1024;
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

// Up to eight threads for the CSV, the calling one among them: past that, starting them and
// sharing the memory bus cost more than they give (and through a pipe they leave the reader
// less of the machine). The JSON library looks up the locale for every string it writes,
// which threads contend for, so fewer still there. No more than the database file, read
// before it is opened, has chunks for.
unsigned ExportThreads(ExportFormat format, const std::string& database_path) {
  const unsigned most = format == ExportFormat::kCsv ? 8 : 4;
  std::error_code unknown;
  const uintmax_t file_size = std::filesystem::file_size(database_path, unknown);
  const uintmax_t chunks_in_file =
      unknown ? most : file_size / (uintmax_t{kChunkRecords} * kFileRecordSize) + 1;
  return static_cast<unsigned>(std::min<uintmax_t>({ProcessorsToRunOn(), most, chunks_in_file}));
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

// The fields between a row's name and its comment: ",1991-03-07,14:22:06," or ",,," when the
// File List shows no date; the last one kept, as the files of a diskette mostly share a few
// stamps. Put copies a fixed size (kRoom) and counts what belongs to the fields.
class DateTimeFields {
 public:
  static constexpr size_t kRoom = 24;

  char* Put(const uint8_t* record, char* out) {
    uint32_t stamp;  // the date and time words as one
    std::memcpy(&stamp, record + offsetof(FileRecord, file_date), sizeof stamp);
    if (stamp != stamp_ || size_ == 0) Make(stamp, record);
    std::memcpy(out, text_, kRoom);
    return out + size_;
  }

 private:
  void Make(uint32_t stamp, const uint8_t* record) {
    const int16_t date = GetInt16(record + offsetof(FileRecord, file_date));
    char* end = text_;
    *end++ = ',';
    if (HasShownDate(date)) {
      end = PutIsoDate(date, end);
      *end++ = ',';
      end = PutIsoTime(GetInt16(record + offsetof(FileRecord, file_time)), end);
    } else {
      *end++ = ',';
    }
    *end++ = ',';
    size_ = static_cast<size_t>(end - text_);
    stamp_ = stamp;
  }

  uint32_t stamp_ = 0;
  size_t size_ = 0;  // 0 until the first is made
  char text_[kRoom] = {};
};

// The rows of the CSV, made straight from the stored records of each directory. One per
// thread, kept across its chunks so that its texts are not allocated again for every disk.
class CsvRows {
 public:
  explicit CsvRows(BlockReader& reader) : reader_(reader) {}

  void Chunk(const Database& db, const DiskRange& disks, ChunkText& output) {
    output_ = &output;
    if (disks.begin == 0) output.Put("disk,directory,name,date,time,comment\r\n");
    for (size_t i = disks.begin; i < disks.end; ++i) {
      const int16_t slot = db.in_use_order[i];
      Disk(slot, db.disk(slot));
    }
  }

 private:
  // A short leading text is copied as one fixed-size piece.
  static constexpr size_t kShortLeading = 32;

  void Disk(int slot, const DiskRecord& disk) {
    disk_field_.clear();
    AppendCsvField(TrimRight(disk.disk_name), disk_field_);
    for (const BlockReader::Directory& directory : reader_.Block(slot)) {
      StartDirectory(directory.path);
      Rows(directory);
    }
  }

  void StartDirectory(std::string_view path) {
    leading_ = disk_field_;
    leading_ += ',';
    AppendCsvField(path, leading_);
    leading_ += ',';
    leading_size_ = leading_.size();
    leading_.resize(std::max(leading_size_, kShortLeading));
  }

  // The rows of one directory, with what they share held in locals: every byte written
  // through `out` could be a member, which would then be loaded again for every row.
  void Rows(const BlockReader::Directory& directory) {
    const char* const leading = leading_.data();
    const size_t leading_size = leading_size_;
    // A row but its comment: the leading fields as copied, the name, date and time, CR LF.
    const size_t row_room =
        leading_.size() + CsvFieldRoom(kFileNameWidth) + DateTimeFields::kRoom + 2;
    DateTimeFields dates = dates_;
    ChunkText& output = *output_;
    char* out = output.Room(row_room);
    char* room_end = output.room_end();
    const uint8_t* record = directory.records;
    for (int i = 0; i < directory.entry_count; ++i, record += kFileRecordSize) {
      const int32_t comment_position = GetInt32(record + offsetof(FileRecord, comment_position));
      const std::string_view comment =
          comment_position > 0 ? reader_.Comment(comment_position) : std::string_view();
      const size_t room = row_room + CsvFieldRoom(comment.size());
      if (static_cast<size_t>(room_end - out) < room) {
        output.Advance(out);
        out = output.Room(room);
        room_end = output.room_end();
      }
      if (leading_size <= kShortLeading) {
        std::memcpy(out, leading, kShortLeading);
      } else {
        std::memcpy(out, leading, leading_size);
      }
      out = PutCsvRecordName(record, out + leading_size);
      out = dates.Put(record, out);
      if (!comment.empty()) out = PutCsvField(comment, out);
      *out++ = '\r';
      *out++ = '\n';
    }
    output.Advance(out);
    dates_ = dates;
  }

  BlockReader& reader_;
  ChunkText* output_ = nullptr;  // of the chunk being made
  std::string disk_field_;
  std::string leading_;  // the disk and directory fields of the rows of one directory, padded
  size_t leading_size_ = 0;
  DateTimeFields dates_;
};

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
#if defined(__GLIBC__)
  // The export's buffers go back to the system when the process ends, not one by one as they
  // are freed: each unmapping would stop every processor the threads ran on for a moment.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  // Its threads start while the database opens.
  OrderedWriter writer(ExportThreads(format, database_path));
  Database db;
  int status = 0;
  if (!shell::OpenReadOnly(database_path, db, status)) return status;
  WidenPipeBuffer(STDOUT_FILENO);
  const std::vector<DiskRange> chunks = SplitIntoChunks(db);
  // Each thread reads the database through a window of its own, on a cache line of its own (a
  // reader's lists change with every entry it hands out).
  struct alignas(64) Reader {
    explicit Reader(const Database& db) : reader(db, kReadSize), csv(reader) {}
    BlockReader reader;
    CsvRows csv;
  };
  std::vector<std::unique_ptr<Reader>> readers;
  std::vector<ChunkMaker> makers;
  try {
    for (unsigned i = 0; i < writer.threads() && i < chunks.size(); ++i) {
      Reader& thread_state = *readers.emplace_back(std::make_unique<Reader>(db));
      makers.emplace_back([&db, &chunks, &database_path, &state = thread_state, format](
                              size_t chunk, ChunkText& text) {
        if (format == ExportFormat::kCsv) {
          state.csv.Chunk(db, chunks[chunk], text);
        } else {
          JsonChunk(database_path, db, state.reader, chunks[chunk], chunk + 1 == chunks.size(),
                    text);
        }
      });
    }
    // A refused write ends the export; the caller's final flush reports it.
    writer.Write(chunks.size(), makers, [](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return !std::ferror(stdout);
    });
  } catch (const IoError&) {
    return shell::Fail(shell::ReadError(database_path));
  }
  return 0;
}

}  // namespace qb
