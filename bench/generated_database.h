// The full-size database the benchmarks share: 32,767 slots and 2,000,000 file records, the
// first disk holding 32,767 of them in one directory, every other disk three directories.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench_support.h"
#include "database/disk_block.h"
#include "database/records.h"

namespace qb::bench {

inline constexpr int kSlots = 32767;
inline constexpr int kTotalRecords = 2'000'000;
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
