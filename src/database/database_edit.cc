#include "database/database_edit.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <string>

#include "base/little_endian.h"
#include "database/dead_counters.h"
#include "database/disk_block.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

int64_t LengthOfOpen(const BinaryFile& file) {
  if (!file.is_open()) throw IoError("no database is open", EBADF);
  return file.Length();
}

}  // namespace

namespace {

// A file opened for reading is never written: the refusal before the edit begins.
const Database& Writable(const Database& database) {
  if (!database.read_only_reason.empty()) {
    throw IoError("the database is open for reading only: " + database.read_only_reason, EROFS);
  }
  return database;
}

}  // namespace

DatabaseEdit::DatabaseEdit(Database& database, SlotWrites slot_writes)
    : database_((Writable(database), database)),
      generation_(database.file_generation_),
      length_(LengthOfOpen(database.file_)),
      dead_file_records_(database.dead_file_records),
      dead_bytes_(database.dead_bytes),
      slot_writes_(slot_writes) {}

DatabaseEdit::~DatabaseEdit() {
  if (state_ == State::kCommitted || state_ == State::kUndone) return;
  try {
    Rollback();
  } catch (...) {
    // Best effort; the destructor must not throw.
  }
}

template <typename Step>
auto DatabaseEdit::Run(Step step) -> decltype(step()) {
  if (state_ != State::kOpen) throw IoError("the database edit has ended", EINVAL);
  if (!SameFile()) throw IoError("the database was reopened during an edit", EINVAL);
  try {
    return step();
  } catch (const IoError&) {
    Rollback();
    throw;
  }
}

int32_t DatabaseEdit::Append(std::span<const uint8_t> bytes) {
  return Run([&] { return AppendBytes(bytes); });
}

void DatabaseEdit::Overwrite(int64_t position, std::span<const uint8_t> bytes) {
  Run([&] { OverwriteBytes(position, bytes); });
}

int32_t DatabaseEdit::AppendComment(std::string_view text) {
  return Run([&] { return AppendBytes(EncodeCommentRecord(text)); });
}

void DatabaseEdit::OverwriteComment(int32_t position, std::string_view text) {
  Run([&] {
    const std::vector<uint8_t> record = EncodeCommentRecord(text);
    if (position < DataAreaPosition(database_.slot_count)) {
      throw IoError("comment position outside the data area", EINVAL);
    }
    uint8_t length_bytes[kCommentLengthSize];
    file().ReadAt(position, length_bytes, sizeof length_bytes);
    if (GetInt16(length_bytes) < static_cast<int>(record.size()) - kCommentLengthSize) {
      // A longer text would run into whatever follows the old one.
      throw IoError("comment longer than the record it would overwrite", EINVAL);
    }
    OverwriteBytes(position, record);
  });
}

int32_t DatabaseEdit::AppendDiskBlock(const LoadedDisk& block) {
  return Run([&] {
    return AppendBytes(EncodeDiskBlock(block, static_cast<int>(block.directories.size())));
  });
}

void DatabaseEdit::WriteDiskBlock(int slot, const LoadedDisk& block) {
  Run([&] {
    if (slot < 1 || slot > static_cast<int>(database_.disks.size())) {
      throw IoError("no slot " + std::to_string(slot) + " in the open database", EINVAL);
    }
    const DiskRecord& disk = database_.disk(slot);
    if (disk.data_position < DataAreaPosition(database_.slot_count)) {
      throw IoError("no data block for slot " + std::to_string(slot), EINVAL);
    }
    const std::vector<uint8_t> bytes = EncodeDiskBlock(block, disk.directory_count);
    int64_t records = 0;
    for (int d = 0; d < disk.directory_count; ++d) records += block.directories[d].entry_count;
    if (records > disk.file_record_count) {
      throw IoError("block longer than slot " + std::to_string(slot) + " records", EINVAL);
    }
    OverwriteBytes(disk.data_position, bytes);
  });
}

void DatabaseEdit::WriteSlot(int slot, const DiskRecord& record) {
  Run([&] {
    if (slot < 1 || slot > database_.slot_count ||
        slot > static_cast<int>(database_.disks.size())) {
      throw IoError("no slot " + std::to_string(slot) + " in the open database", EINVAL);
    }
    KeepSlot(slot);
    database_.disk(slot) = record;
    if (slot_writes_ == SlotWrites::kAtOnce) WriteSlotBytes(slot);
  });
}

void DatabaseEdit::WriteSlotBytes(int slot) {
  uint8_t bytes[kDiskRecordSize];
  EncodeDiskRecord(database_.disk(slot), bytes);
  OverwriteBytes(SlotPosition(slot), bytes);
}

void DatabaseEdit::RaiseDeadCounters(int64_t file_records, int64_t bytes) {
  Run([&] {
    const int32_t records_before = database_.dead_file_records;
    const int32_t bytes_before = database_.dead_bytes;
    database_.dead_file_records = RaisedDeadCounter(records_before, file_records);
    database_.dead_bytes = RaisedDeadCounter(bytes_before, bytes);
    if (slot_writes_ == SlotWrites::kAtCommit) return;
    if (database_.dead_file_records != records_before || database_.dead_bytes != bytes_before) {
      Flush();
    }
    WriteCounters(records_before, bytes_before);
  });
}

// Each counter that differs from what the file holds, written in its place. The memory is
// already raised: an undo restores it.
void DatabaseEdit::WriteCounters(int32_t records_in_file, int32_t bytes_in_file) {
  uint8_t field[4];
  if (database_.dead_file_records != records_in_file) {
    PutInt32(field, database_.dead_file_records);
    OverwriteBytes(kDeadFileRecordsPosition, field);
  }
  if (database_.dead_bytes != bytes_in_file) {
    PutInt32(field, database_.dead_bytes);
    OverwriteBytes(kDeadBytesPosition, field);
  }
}

void DatabaseEdit::WriteHeld() {
  Flush();
  // The slots kept for undoing are the ones written, in the order first written.
  for (const auto& kept : slots_) WriteSlotBytes(kept.first);
  Flush();
  WriteCounters(dead_file_records_, dead_bytes_);
}

void DatabaseEdit::Commit() {
  Run([&] {
    if (slot_writes_ == SlotWrites::kAtCommit) WriteHeld();
    Flush();
    state_ = State::kCommitted;
    overwritten_.clear();
    slots_.clear();
  });
}

bool DatabaseEdit::Rollback() {
  if (state_ == State::kCommitted) return false;
  if (state_ == State::kUndone) return true;
  if (state_ == State::kOpen) {
    state_ = State::kUndoing;
    // A database opened since holds another file and its own table: none of this is its.
    if (SameFile()) RestoreMemory();
  }
  if (!SameFile()) return false;
  try {
    // Newest first, so that ranges written twice get their oldest bytes back. A range that
    // cannot be put back stops the undo there, and the appended tail stays until every range
    // is back: a slot not yet restored may still point into it.
    while (!overwritten_.empty()) {
      if (!PutBack(overwritten_.back())) return false;
      overwritten_.pop_back();
    }
    if (appended_) {
      // The records put back reach the disk before the bytes they pointed to go.
      Flush();
      try {
        file().Truncate(length_);
      } catch (const IoError&) {
        if (file().Length() != length_) throw;
      }
      appended_ = false;
    }
  } catch (const IoError&) {
    return false;
  }
  state_ = State::kUndone;
  return true;
}

int32_t DatabaseEdit::AppendBytes(std::span<const uint8_t> bytes) {
  const int64_t position = file().Length() + 1;
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  if (position > kMost || static_cast<int64_t>(bytes.size()) > kMost - position + 1) {
    throw IoError("database file too large for its positions", EFBIG);
  }
  // Marked before the write: a write that fails part way has still grown the file.
  appended_ = true;
  unflushed_append_ = true;
  unflushed_ = true;
  file().WriteAt(position, bytes.data(), bytes.size());
  return static_cast<int32_t>(position);
}

void DatabaseEdit::OverwriteBytes(int64_t position, std::span<const uint8_t> bytes) {
  if (position < 1 || position - 1 + static_cast<int64_t>(bytes.size()) > file().Length()) {
    throw IoError("write over bytes outside " + file().path(), EINVAL);
  }
  if (unflushed_append_) Flush();
  // Kept before the write: a write that fails part way has still changed some of them.
  overwritten_.push_back({position, file().ReadAt(position, bytes.size())});
  unflushed_ = true;
  file().WriteAt(position, bytes.data(), bytes.size());
}

bool DatabaseEdit::PutBack(const Overwritten& old) {
  try {
    unflushed_ = true;
    file().WriteAt(old.position, old.bytes.data(), old.bytes.size());
    return true;
  } catch (const IoError&) {
    // A range that still holds its old bytes (a write refused outright, the usual failure)
    // needs nothing put back.
    return file().ReadAt(old.position, old.bytes.size()) == old.bytes;
  }
}

void DatabaseEdit::Flush() {
  if (!unflushed_) return;
  file().Sync();
  unflushed_ = false;
  unflushed_append_ = false;
}

void DatabaseEdit::KeepSlot(int slot) {
  const bool kept = std::any_of(slots_.begin(), slots_.end(),
                                [slot](const auto& entry) { return entry.first == slot; });
  if (!kept) slots_.emplace_back(slot, database_.disk(slot));
}

void DatabaseEdit::RestoreMemory() {
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) database_.disk(it->first) = it->second;
  slots_.clear();
  database_.dead_file_records = dead_file_records_;
  database_.dead_bytes = dead_bytes_;
}

}  // namespace qb
