// The full-size database the benchmarks run on: 32,767 slots, 2,000,000 file records, a
// comment on every tenth record, each disk's comments right after its block.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/records.h"

namespace qb::bench {

inline constexpr int kSlots = 32767;
inline constexpr int kTotalRecords = 2'000'000;

// Writes the database, each disk's comments right after its block; the working texts of
// Duplicate Files go to `texts_path`, one a line. Returns the data area's size.
inline size_t GenerateFullSizeDatabase(const std::string& path, const std::string& texts_path) {
  std::vector<qb::DiskRecord> table(kSlots);
  std::vector<uint8_t> data;
  data.reserve(size_t{kTotalRecords} * 24 + size_t{kSlots} * 40);
  std::string texts;
  texts.reserve(size_t{kTotalRecords} * 17);
  const int64_t start = qb::DataAreaPosition(kSlots);
  const int per_disk = kTotalRecords / kSlots;
  int extra = kTotalRecords % kSlots;
  int serial = 0;
  for (int k = 1; k <= kSlots; ++k) {
    const int records = per_disk + (extra-- > 0 ? 1 : 0);
    qb::DiskRecord& disk = table[k - 1];
    char name[16];
    std::snprintf(name, sizeof name, "DISK%05d", k);
    disk.disk_name = qb::PadRight(name, qb::kDiskNameWidth);
    disk.free_space = static_cast<int16_t>(k % 1500);
    disk.file_record_count = records;
    disk.directory_count = 1;
    const int64_t position = start + static_cast<int64_t>(data.size());
    disk.data_position = static_cast<int32_t>(position);
    const qb::DirectoryHeader header = qb::MakeDirectoryHeader(static_cast<int16_t>(records), "\\");
    int64_t comment_at = position + header.StoredSize() + int64_t{qb::kFileRecordSize} * records;
    std::vector<uint8_t> comments;
    qb::AppendDirectoryHeader(header, data);
    for (int i = 0; i < records; ++i, ++serial) {
      qb::FileRecord file;
      // About one name in eight recurs somewhere else in the catalogue.
      std::snprintf(name, sizeof name, "F%07d.TXT", serial % 8 == 0 ? serial % 50000 : serial);
      file.file_name = qb::PadRight(name, qb::kFileNameWidth);
      file.file_date = 0x1667;
      file.file_time = 0x7000;
      if (serial % 10 == 0) {
        const std::vector<uint8_t> comment = qb::EncodeCommentRecord("backup of the tax year");
        file.comment_position = static_cast<int32_t>(comment_at + comments.size());
        comments.insert(comments.end(), comment.begin(), comment.end());
      }
      qb::AppendFileRecord(file, data);
      texts += file.file_name.str() + qb::PadRight(std::to_string(k), 4) + "\n";
    }
    data.insert(data.end(), comments.begin(), comments.end());
  }
  WriteDatabaseFile(path, table, data);
  FILE* out = std::fopen(texts_path.c_str(), "wb");
  if (out == nullptr || std::fwrite(texts.data(), 1, texts.size(), out) != texts.size()) abort();
  std::fclose(out);
  return data.size();
}

}  // namespace qb::bench
