/*
 * Decides whether one file record appears in the File List and makes its line, from the filter's
 * kind and that kind's argument or name list.
 */
#include "search/results_filter.h"

#include <algorithm>

#include "base/text.h"
#include "database/disk_block.h"
#include "database/list_lines.h"

namespace qb {

std::optional<std::string> FileListEntry(const Database& database, const FileRecord& file,
                                         const ResultsFilter& filter) {
  const std::string name = PadRight(file.file_name, kFileNameWidth);
  const bool has_comment = file.comment_position != 0;
  const std::string marked = has_comment ? name + kCommentMarker : name;
  switch (filter.kind) {
    case ResultsFilter::Kind::kNone:
      return FileListLine(file);
    case ResultsFilter::Kind::kFileName:
      // The name is searched as stored, padded to 12, so blanks can match; an empty argument is
      // found in every name.
      if (name.find(filter.file_name_argument) == std::string::npos) return std::nullopt;
      return marked;
    case ResultsFilter::Kind::kComment: {
      if (file.comment_position <= 0) return std::nullopt;
      const std::string text = ToUpper(TrimRight(ReadComment(database, file.comment_position)));
      if (text.find(filter.comment_argument) == std::string::npos) return std::nullopt;
      return name + kCommentMarker;
    }
    case ResultsFilter::Kind::kDuplicates: {
      // Sorted, so a lookup stays cheap however many names a limitless scan recorded.
      const auto& names = filter.duplicate_names;
      // The names must be ascending and padded to 12 characters like `name`, or the binary search
      // misses them.
      if (!std::binary_search(names.begin(), names.end(), name)) return std::nullopt;
      return marked;
    }
  }
  return std::nullopt;
}

}  // namespace qb
