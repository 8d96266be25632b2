/*
 * Formats disk and file records into the fixed-column lines and box texts of the main window. The
 * Put functions do the work in a caller's buffer without allocating; the Append and
 * string-returning forms wrap them, so all forms of a line give the same text.
 */
#include "database/list_lines.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/numbers.h"
#include "base/text.h"
#include "database/date_time_text.h"

namespace qb {

namespace {

// Enough for the longest texts, such as "10000K" and "32.7M".
constexpr size_t kFreeSpaceRoom = 8;

// FreeSpaceText into `out`, which has kFreeSpaceRoom bytes; the end of what was put.
char* PutFreeSpaceText(int16_t free_space, char* out) {
  char* const end = out + kFreeSpaceRoom;
  if (free_space > 10000) {
    // F / 1000 in plain decimal, cut to four characters: the value always has two integer
    // digits here, so that is the integer part and, unless the fraction is zero, one decimal.
    out = std::to_chars(out, end, free_space / 1000).ptr;
    // The decimal is cut, not rounded: 12999 gives "12.9M", 12050 gives "12.0M" and 12000 gives
    // "12M".
    if (free_space % 1000 != 0) {
      *out++ = '.';
      *out++ = static_cast<char>('0' + free_space % 1000 / 100);
    }
    *out++ = 'M';
  } else if (free_space >= 1) {
    out = std::to_chars(out, end, free_space).ptr;
    *out++ = 'K';
  } else {
    *out++ = '?';
    *out++ = 'K';
  }
  return out;
}

}  // namespace

std::string FreeSpaceText(int16_t free_space) {
  char text[kFreeSpaceRoom];
  return std::string(text, PutFreeSpaceText(free_space, text));
}

std::string DatabaseSizeText(int32_t size_in_k) {
  if (size_in_k <= 9999) return std::to_string(size_in_k) + "K";
  const double megabytes = size_in_k / 1024.0;
  // Below 99.95 the tenths round to 999 at most, so "100.0M" cannot appear. For example, 12345K is
  // 12.056 units, or 121 tenths, shown as "12.1M".
  if (megabytes < 99.95) {
    const int tenths = static_cast<int>(RoundHalfEven(megabytes * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "M";
  }
  return std::to_string(static_cast<int64_t>(RoundHalfEven(megabytes))) + "M";
}

std::string DiskListLine(const DiskRecord& disk) {
  std::string line;
  AppendDiskListLine(disk, line);
  return line;
}

void AppendDiskListLine(const DiskRecord& disk, std::string& out) {
  char line[kDiskListLineRoom];
  out.append(line, PutDiskListLine(disk, line));
}

char* PutDiskListLine(const DiskRecord& disk, char* out) {
  char free[kFreeSpaceRoom];
  const size_t free_size = static_cast<size_t>(PutFreeSpaceText(disk.free_space, free) - free);
  const std::string_view name = disk.disk_name.view();
  out = std::copy(name.begin(), name.end(), out);
  // The free-space text is never longer than 6, so this unsigned subtraction cannot wrap.
  out = std::fill_n(out, 6 - free_size, ' ');
  out = std::copy(free, free + free_size, out);
  const int32_t count = disk.file_record_count;
  *out++ = ' ';
  if (count >= 0) *out++ = ' ';  // a minus sign takes the second blank's place
  // Eleven characters hold the longest 32-bit value, "-2147483648".
  return std::to_chars(out, out + 11, count).ptr;
}

std::string FileListLine(const FileRecord& file) {
  std::string line;
  AppendFileListLine(file, line);
  return line;
}

void AppendFileListLine(const FileRecord& file, std::string& out) {
  char line[kFileListLineRoom];
  out.append(line, PutFileListLine(file, line));
}

char* PutFileListLine(const FileRecord& file, char* out) {
  constexpr size_t kMarkerSize = sizeof kCommentMarker - 1;
  const std::string_view name = file.file_name.view();
  out = std::copy(name.begin(), name.end(), out);
  if (file.comment_position != 0)
    return std::copy(kCommentMarker, kCommentMarker + kMarkerSize, out);
  return std::fill_n(out, kMarkerSize, ' ');
}

std::string DateTimeBoxText(const FileRecord& file) {
  std::string text;
  AppendDateTimeBoxText(file, text);
  return text;
}

void AppendDateTimeBoxText(const FileRecord& file, std::string& out) {
  // The year fills the top bits, so a date from 2044 on reads as negative and, like a zero date,
  // adds nothing.
  if (file.file_date <= 0) return;
  const DateTime text = DateTimeText(file.file_date, file.file_time);
  out.append(text.date).append(" @ ").append(text.time);
}

std::string DirectoryBoxText(const DirectoryHeader& directory) {
  return " " + std::string(TrimRight(directory.path));
}

std::string FitDirectoryBoxText(const std::string& text, size_t width) {
  static constexpr std::string_view kLead = " ...";
  // A width no larger than the lead returns the text whole, which also keeps the subtraction below
  // from wrapping.
  if (text.size() <= width || width <= kLead.size()) return text;
  size_t from = text.size() - (width - kLead.size());
  // From a backslash, unless that would leave nothing of the last folder's name.
  const size_t backslash = text.find('\\', from);
  // With width 12, " C:\DOS\UTILS\BIN" (17 characters) would be cut at index 9, inside UTILS; the
  // next backslash, at 13, gives " ...\BIN". With no later backslash the cut stays inside the name
  // and fills the width.
  if (backslash != std::string::npos && backslash + 1 < text.size()) from = backslash;
  return std::string(kLead) + text.substr(from);
}

}  // namespace qb
