// The stored records of a database file, as plain values: disk record (33 bytes), file record
// (20 bytes) and directory header (4 bytes + path). Encoding and decoding live in records.cc.
#pragma once

#include <cstdint>
#include <string>

namespace qb {

inline constexpr int kHeaderSize = 10;
inline constexpr int kDiskRecordSize = 33;
inline constexpr int kFileRecordSize = 20;
inline constexpr int kDiskNameWidth = 11;
inline constexpr int kFileNameWidth = 12;
inline constexpr int kPathFieldWidth = 144;
inline constexpr char kNeverUsedMarker[] = "???????????";
inline constexpr char kDeletedMarker[] = "nullnullnul";

struct DiskRecord {
  std::string disk_name = kNeverUsedMarker;  // 11 bytes, blank-padded
  std::string reserved = std::string(10, ' ');
  int16_t free_space = 0;          // thousands of bytes; -1 above 32767
  int32_t file_record_count = 0;
  int16_t directory_count = 0;
  int32_t data_position = -1;      // 1-based

  // Either free-slot marker, compared byte for byte.
  bool IsFree() const { return disk_name == kNeverUsedMarker || disk_name == kDeletedMarker; }
};

struct FileRecord {
  std::string file_name = std::string(kFileNameWidth, ' ');  // 12 bytes, blank-padded
  int16_t file_date = 0;
  int16_t file_time = 0;
  int32_t comment_position = 0;  // below 1: no comment
};

struct DirectoryHeader {
  int16_t entry_count = 0;
  int16_t path_length = 0;
  std::string path;  // the 144-character path field; the first path_length bytes are the path
};

}  // namespace qb
