// The open database in memory: the open file, header copies, the disk table, the in-use and
// display orders, the status figures, and the loaded disk. Filled by OpenDatabase
// (open_database.h); empty, with the file closed, when none is open.
#pragma once

#include <cstdint>
#include <vector>

#include "database/disk_table.h"
#include "database/records.h"
#include "platform/host/binary_file.h"

namespace qb {

// The data block of the disk loaded last (LoadDisk). Lists are 0-based here; the record
// numbered j in the forms' 1-based terms is files[j - 1].
struct LoadedDisk {
  std::vector<DirectoryHeader> directories;
  std::vector<FileRecord> files;

  // Index into `directories` of the header that file record `index` (0-based) belongs to,
  // found by counting entry counts; -1 when the headers do not reach that far.
  int DirectoryIndexOf(int index) const;
};

struct Database {
  BinaryFile file;  // held open from OpenDatabase until the next open, compress, expand or convert
  int16_t slot_count = 0;
  int32_t dead_file_records = 0;
  int32_t dead_bytes = 0;
  DiskTable disks;  // slot k is disks[k - 1]
  int16_t disks_in_use_count = 0;
  std::vector<int16_t> in_use_order;   // 1-based slot numbers, ascending
  std::vector<int16_t> display_order;  // 1-based slot numbers in Disk List order
  int16_t display_count = 0;
  int32_t total_file_records = 0;
  int32_t wasted_space_percentage = 0;
  int32_t size_in_k = 0;
  LoadedDisk loaded;
  int32_t loaded_block_size = 0;

  // Scratch bytes of the last block read, kept so that reopening and loading reuse the memory.
  std::vector<uint8_t> read_buffer;

  DiskRecord& disk(int slot) { return disks[slot - 1]; }
  const DiskRecord& disk(int slot) const { return disks[slot - 1]; }
};

}  // namespace qb
