// The stored records of a database file, as plain values: header (10 bytes), disk record
// (33 bytes), file record (20 bytes), directory header (4 bytes + path) and comment record
// (2 bytes + text), with their encoding and decoding. All integers little-endian and signed;
// positions 1-based.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/fixed_text.h"
#include "base/le_int.h"
#include "base/little_endian.h"

namespace qb {

inline constexpr int kHeaderSize = 10;
inline constexpr int kDiskRecordSize = 33;
inline constexpr int kFileRecordSize = 20;
inline constexpr int kDirectoryHeaderSize = 4;  // the fixed part before the path
inline constexpr int kCommentLengthSize = 2;
inline constexpr int kDiskNameWidth = 11;
inline constexpr int kReservedWidth = 10;
inline constexpr int kFileNameWidth = 12;
inline constexpr int kPathFieldWidth = 144;  // also the longest path a header may hold
inline constexpr int kMaxSlotCount = 32767;
inline constexpr int kMaxListCount = 32767;      // directories or file records of one loaded disk
inline constexpr int kMaxCommentLength = 32767;  // the comment record's length is an int16
inline constexpr char kNeverUsedMarker[] = "???????????";
inline constexpr char kDeletedMarker[] = "nullnullnul";

// Whether 11 stored name bytes are one of the two free-slot markers (byte for byte).
inline bool IsFreeSlotName(const char* name) {
  // The first byte rules out almost every disk name before the full comparison.
  return (name[0] == '?' && std::memcmp(name, kNeverUsedMarker, kDiskNameWidth) == 0) ||
         (name[0] == 'n' && std::memcmp(name, kDeletedMarker, kDiskNameWidth) == 0);
}

struct DatabaseHeader {
  int16_t slot_count = 0;
  int32_t dead_file_records = 0;
  int32_t dead_bytes = 0;
};

// Positions of the header fields and of slot k.
inline constexpr int64_t kDeadFileRecordsPosition = 3;
inline constexpr int64_t kDeadBytesPosition = 7;
inline constexpr int64_t SlotPosition(int slot) {
  return 33 * int64_t{slot} - 22;
}
// The first position of the data area (right after the last slot).
inline constexpr int64_t DataAreaPosition(int slot_count) {
  return kHeaderSize + int64_t{kDiskRecordSize} * slot_count + 1;
}

// The 33 bytes exactly as they stand in the file (every field alignment 1), so the disk table
// is the slot area as read.
struct DiskRecord {
  FixedText<kDiskNameWidth> disk_name = kNeverUsedMarker;
  FixedText<kReservedWidth> reserved;
  LeInt16 free_space = 0;  // thousands of bytes; -1 above 32767
  LeInt32 file_record_count = 0;
  LeInt16 directory_count = 0;
  LeInt32 data_position = -1;  // 1-based

  // Either free-slot marker, compared byte for byte.
  bool IsFree() const { return IsFreeSlotName(disk_name.data()); }
};
static_assert(sizeof(DiskRecord) == kDiskRecordSize && alignof(DiskRecord) == 1 &&
              offsetof(DiskRecord, free_space) == 21 && offsetof(DiskRecord, data_position) == 29 &&
              std::is_trivially_copyable_v<DiskRecord>);

// Laid out as stored (on a little-endian host), so a whole block of records is one copy.
struct FileRecord {
  FixedText<kFileNameWidth> file_name;
  int16_t file_date = 0;
  int16_t file_time = 0;
  int32_t comment_position = 0;  // below 1: no comment
};
static_assert(sizeof(FileRecord) == kFileRecordSize && offsetof(FileRecord, file_date) == 12 &&
              offsetof(FileRecord, comment_position) == 16 &&
              std::is_trivially_copyable_v<FileRecord>);

struct DirectoryHeader {
  int16_t entry_count = 0;
  int16_t path_length = 0;
  std::string path;  // the 144-character path field; the first path_length bytes are the path

  // The path as stored (the first path_length bytes of the field).
  std::string_view Path() const;
  // The bytes the header takes in the file: the fixed part and the path.
  int StoredSize() const { return kDirectoryHeaderSize + (path_length < 0 ? 0 : path_length); }
};

// Fixed-size records: decoded from / encoded into exactly their size in bytes. Text fields are
// blank-padded or cut to their width when encoded.
DatabaseHeader DecodeHeader(const uint8_t* bytes);
void EncodeHeader(const DatabaseHeader& header, uint8_t* bytes);
inline void DecodeDiskRecord(const uint8_t* bytes, DiskRecord& record);
DiskRecord DecodeDiskRecord(const uint8_t* bytes);
void EncodeDiskRecord(const DiskRecord& record, uint8_t* bytes);
inline void DecodeFileRecord(const uint8_t* bytes, FileRecord& record);
FileRecord DecodeFileRecord(const uint8_t* bytes);
void EncodeFileRecord(const FileRecord& record, uint8_t* bytes);

// A directory header: `path` filled to the 144-character field (cut or blank-padded).
DirectoryHeader MakeDirectoryHeader(int16_t entry_count, std::string_view path);
// Appends entry count, path length and the first path_length bytes of the path field (the
// caller keeps path_length within 0..144).
void AppendDirectoryHeader(const DirectoryHeader& header, std::vector<uint8_t>& out);
void AppendFileRecord(const FileRecord& record, std::vector<uint8_t>& out);

// Length (int16) and text of a comment record; a longer text is cut to kMaxCommentLength.
std::vector<uint8_t> EncodeCommentRecord(std::string_view text);

// Inline, as whole slot areas and blocks are decoded in tight loops.
inline void DecodeDiskRecord(const uint8_t* bytes, DiskRecord& record) {
  std::memcpy(&record, bytes, kDiskRecordSize);
}

inline void DecodeFileRecord(const uint8_t* bytes, FileRecord& record) {
  std::memcpy(record.file_name.data(), bytes, kFileNameWidth);
  record.file_date = GetInt16(bytes + 12);
  record.file_time = GetInt16(bytes + 14);
  record.comment_position = GetInt32(bytes + 16);
}

}  // namespace qb
