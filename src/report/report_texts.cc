/*
 * Builds fixed-width entry texts from record fields and reads the type 3 numbers back out of them.
 * Every entry starts as blanks and its fields are put at fixed places, so short fields are
 * blank-padded and whole texts can be compared byte by byte. Reading a number back relies on that
 * padding to end its digits.
 */
#include "report/report_texts.h"

#include <algorithm>
#include <charconv>

#include "database/list_lines.h"

namespace qb {
namespace {

// Cuts at the end of the entry, not of the field, so `text` must already fit its field; `at` must
// not pass kEntryWidth, or the unsigned subtraction wraps.
void Put(EntryText& entry, size_t at, std::string_view text) {
  std::copy_n(text.begin(), std::min(text.size(), kEntryWidth - at), entry.begin() + at);
}

// A number left-aligned in its field; only its leading digits when longer.
void PutNumber(EntryText& entry, size_t at, size_t width, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  Put(entry, at, std::string_view(digits, std::min<size_t>(end - digits, width)));
}

// The digits must start at `at`. Reading stops at the first blank or after `width` characters,
// which keeps a full slot field apart from the comment digits right behind it.
int64_t ReadNumber(const EntryText& entry, size_t at, size_t width) {
  int64_t value = 0;
  std::from_chars(entry.data() + at, entry.data() + at + width, value);
  return value;
}

void TwoDigits(char* out, unsigned value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

EntryText Blank() {
  EntryText entry;
  entry.fill(' ');
  return entry;
}

}  // namespace

// Text longer than 6 characters is kept whole; the min keeps the unsigned subtraction from
// wrapping.
std::string FreeSpaceColumn(int16_t free_space) {
  std::string text = FreeSpaceText(free_space);
  return std::string(6 - std::min<size_t>(6, text.size()), ' ') + text;
}

// As DateTimeText (database/date_time_text.h) writes them.
void PutReportDate(char* out, int16_t file_date) {
  if (file_date <= 0) {
    std::fill_n(out, 10, ' ');
    return;
  }
  // Day in the low 5 bits, month in the next 4, years since 1980 above: 8024 gives 10/24/1995.
  const unsigned date = static_cast<uint16_t>(file_date);
  TwoDigits(out, (date / 32) & 15);
  out[2] = '/';
  TwoDigits(out + 3, date & 31);
  out[5] = '/';
  const unsigned year = date / 512 + 1980;
  TwoDigits(out + 6, year / 100);
  TwoDigits(out + 8, year % 100);
}

void PutReportTime(char* out, int16_t file_date, int16_t file_time) {
  if (file_date <= 0) {
    std::fill_n(out, 8, ' ');
    return;
  }
  // Hours from 16 on set the top bit, so the word is made unsigned first; seconds are stored
  // halved: 28079 gives 13:45:30.
  const unsigned time = static_cast<uint16_t>(file_time);
  TwoDigits(out, time / 2048);
  out[2] = ':';
  TwoDigits(out + 3, (time / 32) & 63);
  out[5] = ':';
  TwoDigits(out + 6, 2 * (time & 31));
}

std::string ReportDateText(int16_t file_date) {
  std::string text(10, ' ');
  PutReportDate(text.data(), file_date);
  return text;
}

EntryText FileEntryText(ReportType type, const EntryFields& fields) {
  EntryText entry = Blank();
  switch (type) {
    case ReportType::kNamesByName:
      Put(entry, 0, fields.name);
      PutReportDate(entry.data() + 14, fields.file_date);
      Put(entry, 26, fields.disk);
      break;
    case ReportType::kNamesByDisk:
      Put(entry, 0, fields.disk);
      Put(entry, 13, fields.name);
      PutReportDate(entry.data() + 27, fields.file_date);
      break;
    default:
      Put(entry, 0, fields.name);
      PutNumber(entry, kSlotAt, kSlotWidth, fields.slot);
      // Positions below 1 are stored as 0, which the page writer takes as no comment.
      PutNumber(entry, kCommentAt, kCommentWidth,
                fields.comment_position > 0 ? fields.comment_position : 0);
      PutReportDate(entry.data() + kType3DateAt, fields.file_date);
      break;
  }
  return entry;
}

EntryText DiskEntryText(ReportType type, std::string_view disk, int16_t free_space) {
  EntryText entry = Blank();
  const std::string space = FreeSpaceColumn(free_space);
  // With the space in front, plain byte order sorts by space, then by disk name.
  if (type == ReportType::kDisksBySpace) {
    Put(entry, 0, space);
    Put(entry, 13, disk);
  } else {
    Put(entry, 0, disk);
    Put(entry, 11, space);
  }
  return entry;
}

int Type3Slot(const EntryText& entry) {
  return static_cast<int>(ReadNumber(entry, kSlotAt, kSlotWidth));
}

int32_t Type3CommentPosition(const EntryText& entry) {
  return static_cast<int32_t>(ReadNumber(entry, kCommentAt, kCommentWidth));
}

}  // namespace qb
