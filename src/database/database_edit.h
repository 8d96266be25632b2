// The one way to change the open database file: an edit is a run of writes that land in the
// order the caller makes them (data before the record that points to it), then kept with
// Commit or undone. Appended bytes are flushed before any write over the file's own bytes
// (the record that may point to them), everything before the dead counters (which count a
// change made), and everything at Commit, so that a power loss keeps the order too. Undoing puts
// back every range written over, newest first, cuts the file back to its length before the edit,
// and restores the disk table and the dead counters, so a change that fails at any step leaves the
// file byte for byte as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "database/database.h"
#include "database/loaded_disk.h"
#include "database/records.h"

namespace qb {

// An edit that is not committed is undone when it ends, and at once when one of its writes
// throws IoError; after that every write throws. Undoing is best effort: the file may refuse
// even its old bytes, and then what is left is tried again when the edit ends. It never makes
// a failed change look written. An edit belongs to the file open when it began: once the
// database is reopened or closed it writes nothing more, its undo included.
class DatabaseEdit {
 public:
  // When the disk records and dead counters an edit writes reach the file. kAtOnce: each as it
  // is written, after a flush of what was appended before it. kAtCommit: the disk table and the
  // counters change at once, the file at Commit, after one flush of everything appended; a group
  // of disks then costs three flushes in all rather than two or three each.
  enum class SlotWrites { kAtOnce, kAtCommit };

  // Begins an edit of the open database file; IoError when none is open.
  explicit DatabaseEdit(Database& database, SlotWrites slot_writes = SlotWrites::kAtOnce);
  ~DatabaseEdit();
  DatabaseEdit(const DatabaseEdit&) = delete;
  DatabaseEdit& operator=(const DatabaseEdit&) = delete;

  // --- Bytes ---
  // Appends `bytes` at the end of the file (position LOF + 1) and returns that position.
  // IoError when the file would grow past what a stored int32 position can reach.
  int32_t Append(std::span<const uint8_t> bytes);
  // Writes `bytes` over the file's own bytes from `position` (1-based) on; the range must lie
  // inside the file. The old bytes are kept for undoing.
  void Overwrite(int64_t position, std::span<const uint8_t> bytes);

  // --- Records ---
  // A comment record (int16 length and text, cut to kMaxCommentLength) appended; its position.
  int32_t AppendComment(std::string_view text);
  // A comment record written over the one at `position`, whose text must be at least as long.
  void OverwriteComment(int32_t position, std::string_view text);
  // Every header of `block` with its records appended as a data block; its position.
  int32_t AppendDiskBlock(const LoadedDisk& block);
  // `block` written where the data block of `slot` stands: the slot's directory count of
  // headers, each with its entry count of records. IoError when the slot has no data block or
  // the block would hold more records than the slot counts: a block never grows in place.
  void WriteDiskBlock(int slot, const LoadedDisk& block);
  // `record` as the disk record of `slot`, in the disk table and in the file.
  void WriteSlot(int slot, const DiskRecord& record);
  // The dead counters raised by these amounts, wrapping at 32 bits (dead_counters.h); each one
  // that changes is written to its place in the header.
  void RaiseDeadCounters(int64_t file_records, int64_t bytes);

  // --- End ---
  // Keeps everything written (the held disk records first, then the counters, each after a
  // flush); later writes throw.
  void Commit();
  // Undoes the edit; true when the file is back as it was (false after Commit). The disk table
  // and the counters are restored even when the file is not.
  bool Rollback();

 private:
  enum class State { kOpen, kCommitted, kUndoing, kUndone };
  struct Overwritten {
    int64_t position;
    std::vector<uint8_t> bytes;
  };

  // Runs one step; an IoError from it undoes the edit before it goes on to the caller.
  template <typename Step>
  auto Run(Step step) -> decltype(step());
  // The writes themselves, for the steps.
  int32_t AppendBytes(std::span<const uint8_t> bytes);
  void OverwriteBytes(int64_t position, std::span<const uint8_t> bytes);
  BinaryFile& file() { return database_.file_; }
  bool SameFile() const { return database_.file_generation_ == generation_; }
  // Writes the old bytes back; true when the range holds them afterwards. IoError when it
  // cannot even be read.
  bool PutBack(const Overwritten& old);
  // Makes what was written so far durable, when anything was.
  void Flush();
  void KeepSlot(int slot);
  void RestoreMemory();
  // kAtCommit: the held disk records, then the changed counters, written and flushed.
  void WriteHeld();
  void WriteSlotBytes(int slot);
  void WriteCounters(int32_t records_in_file, int32_t bytes_in_file);

  Database& database_;
  const uint64_t generation_;
  const int64_t length_;  // the file's length when the edit began
  const int32_t dead_file_records_;
  const int32_t dead_bytes_;
  const SlotWrites slot_writes_;
  State state_ = State::kOpen;
  bool appended_ = false;
  bool unflushed_append_ = false;                  // bytes appended since the last Flush
  bool unflushed_ = false;                         // anything written since the last Flush
  std::vector<std::pair<int, DiskRecord>> slots_;  // each slot's record before its first write
  std::vector<Overwritten> overwritten_;           // in the order written
};

}  // namespace qb
