#include "disk/carry_comments.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/text.h"

namespace qb {
namespace {

// The records of each directory: [begin, end) in the flat list, kept inside the list even
// when the headers promise more records than it holds.
struct Group {
  std::string_view path;
  size_t begin = 0;
  size_t end = 0;
};

std::vector<Group> Groups(const LoadedDisk& disk) {
  std::vector<Group> groups;
  size_t next = 0;
  for (const DirectoryHeader& header : disk.directories) {
    const size_t count = static_cast<size_t>(std::max<int16_t>(header.entry_count, 0));
    const size_t begin = std::min(next, disk.files.size());
    next = std::min(begin + count, disk.files.size());
    groups.push_back({TrimRight(header.Path()), begin, next});
  }
  return groups;
}

}  // namespace

int CarryComments(const LoadedDisk& old_disk, LoadedDisk& new_disk) {
  const std::vector<Group> old_groups = Groups(old_disk);
  int carried = 0;
  for (const Group& group : Groups(new_disk)) {
    const auto old = std::find_if(old_groups.begin(), old_groups.end(),
                                  [&](const Group& g) { return g.path == group.path; });
    if (old == old_groups.end()) continue;
    // The first old record of each name; later ones of the same name are never looked at.
    std::unordered_map<std::string_view, int32_t> first_of_name;
    for (size_t i = old->begin; i < old->end; ++i) {
      first_of_name.emplace(old_disk.files[i].file_name, old_disk.files[i].comment_position);
    }
    for (size_t i = group.begin; i < group.end; ++i) {
      FileRecord& record = new_disk.files[i];
      const auto found = first_of_name.find(record.file_name);
      if (found != first_of_name.end() && found->second > 0) {
        record.comment_position = found->second;
        ++carried;
      }
    }
  }
  return carried;
}

}  // namespace qb
