// The open database in memory: the open file, header copies, the disk table, the in-use and
// display orders and the status figures. Filled by OpenDatabase (open_database.h); empty, with
// the file closed, when none is open. The file is read here by anyone and written only through
// a DatabaseEdit (database_edit.h), which puts a failed change back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/disk_table.h"
#include "database/records.h"
#include "platform/host/binary_file.h"

namespace qb {

enum class ReadOutcome;

class Database {
 public:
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
  // Why the open file cannot be written (it was opened for reading); empty when it can.
  std::string read_only_reason;

  DiskRecord& disk(int slot) { return disks[slot - 1]; }
  const DiskRecord& disk(int slot) const { return disks[slot - 1]; }

  // Held open from OpenDatabase until the next open, compress, expand or convert; for reading.
  const BinaryFile& file() const { return file_; }
  // Changes each time a file is opened or closed here, so that an edit begun on one file
  // never writes into the next.
  uint64_t file_generation() const { return file_generation_; }

 private:
  friend class DatabaseEdit;
  friend ReadOutcome ReadDatabase(const std::string& path, BinaryFile::Mode mode,
                                  Database& database);
  friend void ClearDatabase(Database& database);

  BinaryFile file_;
  uint64_t file_generation_ = 0;
};

}  // namespace qb
