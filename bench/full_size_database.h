// The full-size databases the benchmarks run on: 32,767 slots and 2,000,000 file records,
// spread evenly with a comment on every tenth record, or with one disk of 32,767 records.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/disk_block.h"
#include "database/records.h"

namespace qb::bench {

inline constexpr int kSlots = 32767;
inline constexpr int kTotalRecords = 2'000'000;

// Writes the database, each disk's comments right after its block; the working texts of
// Duplicate Files go to `texts_path`, one a line, unless it is empty. A smaller database of
// the same shape takes other `slots` and `total_records`. Returns the data area's size.
inline size_t GenerateFullSizeDatabase(const std::string& path, const std::string& texts_path = "",
                                       int slots = kSlots, int total_records = kTotalRecords) {
  std::vector<qb::DiskRecord> table(slots);
  std::vector<uint8_t> data;
  data.reserve(size_t(total_records) * 24 + size_t(slots) * 40);
  std::string texts;
  if (!texts_path.empty()) texts.reserve(size_t(total_records) * 17);
  const int64_t start = qb::DataAreaPosition(slots);
  const int per_disk = total_records / slots;
  int extra = total_records % slots;
  int serial = 0;
  for (int k = 1; k <= slots; ++k) {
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
      if (!texts_path.empty()) {
        texts += file.file_name.str() + qb::PadRight(std::to_string(k), 4) + "\n";
      }
    }
    data.insert(data.end(), comments.begin(), comments.end());
  }
  WriteDatabaseFile(path, table, data);
  if (texts_path.empty()) return data.size();
  FILE* out = std::fopen(texts_path.c_str(), "wb");
  if (out == nullptr || std::fwrite(texts.data(), 1, texts.size(), out) != texts.size()) abort();
  std::fclose(out);
  return data.size();
}

inline constexpr int kBigDisk = 32767;

// Writes the database; with `comment_every` above 0 every such record has a comment, stored
// right after its disk's block as the program stores them. The last `free_slots` slots are
// left never used (the records go to the others). Returns the size of the first (largest)
// disk's block.
inline size_t GenerateBigDiskDatabase(const std::string& path, int comment_every = 0,
                                      int free_slots = 0) {
  const int used = kSlots - free_slots;
  std::vector<DiskRecord> table(kSlots);
  std::vector<uint8_t> data;
  data.reserve(size_t{kTotalRecords} * 24 + size_t{kSlots} * 40);
  const int64_t start = DataAreaPosition(kSlots);
  const int small = (kTotalRecords - kBigDisk) / (used - 1);
  int extra = (kTotalRecords - kBigDisk) % (used - 1);
  size_t big_block = 0;
  int serial = 0;
  for (int k = 1; k <= used; ++k) {
    const int records = k == 1 ? kBigDisk : small + (extra-- > 0 ? 1 : 0);
    const int directories = k == 1 ? 1 : 3;
    DiskRecord& disk = table[k - 1];
    char name[16];
    std::snprintf(name, sizeof name, "DISK%05d", k);
    disk.disk_name = PadRight(name, kDiskNameWidth);
    disk.free_space = static_cast<int16_t>(k % 1500);
    disk.file_record_count = records;
    disk.directory_count = static_cast<int16_t>(directories);
    const int64_t position = start + static_cast<int64_t>(data.size());
    disk.data_position = static_cast<int32_t>(position);
    std::vector<DirectoryHeader> headers;
    int64_t block_size = int64_t{kFileRecordSize} * records;
    for (int d = 0, written = 0; d < directories; ++d) {
      const int entries = d == directories - 1 ? records - written : records / directories;
      headers.push_back(
          MakeDirectoryHeader(static_cast<int16_t>(entries), d == 0 ? "\\" : "\\SUB\\DIR\\"));
      block_size += headers.back().StoredSize();
      written += entries;
    }
    const size_t before = data.size();
    std::vector<uint8_t> comments;
    int written = 0;
    for (const DirectoryHeader& header : headers) {
      AppendDirectoryHeader(header, data);
      for (int i = 0; i < header.entry_count; ++i, ++written, ++serial) {
        FileRecord file;
        std::snprintf(name, sizeof name, "F%07d.TXT", written);
        file.file_name = PadRight(name, kFileNameWidth);
        file.file_date = 0x1667;
        file.file_time = 0x7000;
        if (comment_every > 0 && serial % comment_every == 0) {
          const std::vector<uint8_t> comment = EncodeCommentRecord("backup of the tax year");
          file.comment_position =
              static_cast<int32_t>(position + block_size + static_cast<int64_t>(comments.size()));
          comments.insert(comments.end(), comment.begin(), comment.end());
        }
        AppendFileRecord(file, data);
      }
    }
    if (k == 1) big_block = data.size() - before;
    data.insert(data.end(), comments.begin(), comments.end());
  }
  WriteDatabaseFile(path, table, data);
  return big_block;
}

}  // namespace qb::bench
