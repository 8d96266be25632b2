// Host file names and directories as the file, directory and drive list boxes show them: the
// name bytes of the host (UTF-8 on Linux) turned into CP437 for display, directory listings
// in case-blind name order, and path normalisation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qb::forms {

// An absolute, normalised directory path without a trailing slash ("/" for the root),
// relative paths taken from `base` (the current directory when empty).
std::string NormalizeDirectory(const std::string& path, const std::string& base = "");

struct DirEntries {
  std::vector<std::string> directories;  // names, case-blind order
  std::vector<std::string> files;
};

// The entries of `directory`, leaving out "." and ".." and names starting with a dot.
// Throws IoError when the directory cannot be read.
DirEntries ReadDirectory(const std::string& directory);

// "a/b" + "c" gives "a/b/c"; the root gives "/c".
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace qb::forms
