// The texts reports are made of: the free-space text, the date text and the fixed-width
// entry texts whose plain byte order is the report's order. Shared by the printed, file and
// screen reports.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qb {

// The five report types of the configuration.
enum class ReportType {
  kNamesByName = 1,
  kNamesByDisk,
  kNamesAndComments,
  kDisksByName,
  kDisksBySpace
};

inline bool ListsEntries(ReportType type) {
  return type == ReportType::kNamesByName || type == ReportType::kNamesByDisk ||
         type == ReportType::kNamesAndComments;
}

// The free-space text (FreeSpaceText, database/list_lines.h) right-aligned in 6 characters.
std::string FreeSpaceColumn(int16_t free_space);
// MM/DD/YYYY for a date word above 0; 10 blanks for 0 or one with its top bit set.
std::string ReportDateText(int16_t file_date);
// The same written into 10 bytes at `out`, without formatting calls (millions per report).
void PutReportDate(char* out, int16_t file_date);
// HH:MM:SS into 8 bytes at `out`, or 8 blanks when the date text is blank.
void PutReportTime(char* out, int16_t file_date, int16_t file_time);

// An entry text: 37 bytes for the entry types, 24 (then blanks) for the disk types.
inline constexpr size_t kEntryWidth = 37;
inline constexpr size_t kDiskEntryWidth = 24;
using EntryText = std::array<char, kEntryWidth>;

// Byte order, as unsigned characters (CP437 names have bytes above 127).
inline bool EntryLess(const EntryText& a, const EntryText& b) {
  return std::memcmp(a.data(), b.data(), kEntryWidth) < 0;
}

// Type 3 keeps the columns of the printed layout but widens the two number fields to hold any
// slot (5 digits) and any comment position (10 digits); texts whose numbers fit the narrower
// fields keep their order, since blank padding compares the same at any width.
inline constexpr size_t kSlotAt = 12, kSlotWidth = 5;
inline constexpr size_t kCommentAt = 17, kCommentWidth = 10;
inline constexpr size_t kType3DateAt = 27;

struct EntryFields {
  std::string_view name;  // 12 bytes as stored
  std::string_view disk;  // 11 bytes as stored
  int16_t file_date = 0;
  int slot = 0;
  int32_t comment_position = 0;
};

// The entry text of a file record (types 1 to 3).
EntryText FileEntryText(ReportType type, const EntryFields& fields);
// The entry text of a disk (types 4 and 5).
EntryText DiskEntryText(ReportType type, std::string_view disk, int16_t free_space);

// The printed width of an entry of `type` (37, or 24 for the disk types).
inline size_t EntryWidth(ReportType type) {
  return ListsEntries(type) ? kEntryWidth : kDiskEntryWidth;
}

// The numbers of a type 3 entry, read back from their fields.
int Type3Slot(const EntryText& entry);
int32_t Type3CommentPosition(const EntryText& entry);

}  // namespace qb
