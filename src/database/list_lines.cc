#include "database/list_lines.h"

#include <string_view>

#include "base/numbers.h"
#include "base/text.h"
#include "database/date_time_text.h"

namespace qb {

std::string FreeSpaceText(int16_t free_space) {
  if (free_space > 10000) {
    // F / 1000 in plain decimal, cut to four characters: the value always has two integer
    // digits here, so that is the integer part and, unless the fraction is zero, one decimal.
    const int whole = free_space / 1000;
    const int fraction = free_space % 1000;
    std::string text = std::to_string(whole);
    if (fraction != 0) text += "." + std::to_string(fraction / 100);
    return text + "M";
  }
  if (free_space >= 1) return std::to_string(free_space) + "K";
  return "?K";
}

std::string DatabaseSizeText(int32_t size_in_k) {
  if (size_in_k <= 9999) return std::to_string(size_in_k) + "K";
  const double megabytes = size_in_k / 1024.0;
  if (megabytes < 99.95) {
    const int tenths = static_cast<int>(RoundHalfEven(megabytes * 10));
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "M";
  }
  return std::to_string(static_cast<int64_t>(RoundHalfEven(megabytes))) + "M";
}

std::string DiskListLine(const DiskRecord& disk) {
  const std::string free = FreeSpaceText(disk.free_space);
  const int32_t count = disk.file_record_count;
  std::string line = PadRight(disk.disk_name, kDiskNameWidth);
  line.reserve(kDiskNameWidth + 8 + 11);
  line.append(6 - free.size(), ' ').append(free).append(count < 0 ? " " : "  ");
  line += std::to_string(count);
  return line;
}

std::string FileListLine(const FileRecord& file) {
  std::string line;
  AppendFileListLine(file, line);
  return line;
}

void AppendFileListLine(const FileRecord& file, std::string& out) {
  static const std::string kNoMarker(std::string_view(kCommentMarker).size(), ' ');
  out += file.file_name.view();
  out += file.comment_position != 0 ? std::string_view(kCommentMarker) : kNoMarker;
}

std::string DateTimeBoxText(const FileRecord& file) {
  std::string text;
  AppendDateTimeBoxText(file, text);
  return text;
}

void AppendDateTimeBoxText(const FileRecord& file, std::string& out) {
  if (file.file_date <= 0) return;
  const DateTime text = DateTimeText(file.file_date, file.file_time);
  out.append(text.date).append(" @ ").append(text.time);
}

std::string DirectoryBoxText(const DirectoryHeader& directory) {
  return " " + std::string(TrimRight(directory.path));
}

std::string FitDirectoryBoxText(const std::string& text, size_t width) {
  static constexpr std::string_view kLead = " ...";
  if (text.size() <= width || width <= kLead.size()) return text;
  size_t from = text.size() - (width - kLead.size());
  // From a backslash, unless that would leave nothing of the last folder's name.
  const size_t backslash = text.find('\\', from);
  if (backslash != std::string::npos && backslash + 1 < text.size()) from = backslash;
  return std::string(kLead) + text.substr(from);
}

}  // namespace qb
