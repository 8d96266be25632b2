/*
 * Builds host paths as text and reads a directory into sorted lists of subdirectories and files.
 */
#include "platform/forms/host_paths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "platform/host/directory_listing.h"

namespace qb::forms {
namespace fs = std::filesystem;

std::string NormalizeDirectory(const std::string& path, const std::string& base) {
  fs::path p(path.empty() ? "." : path);
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path from = base.empty() ? fs::current_path(ec) : fs::path(base);
    p = from / p;
  }
  // Works on the text alone: ".." from "/a/b" gives "/a/", and the loop below trims it to "/a" but
  // leaves "/" whole.
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

DirEntries ReadDirectory(const std::string& directory) {
  DirEntries entries;
  for (DirectoryEntry& entry : ListDirectory(directory)) {
    // Skips "." and ".." along with every other dot name.
    if (entry.name.empty() || entry.name[0] == '.') continue;
    if (entry.is_directory) {
      entries.directories.push_back(std::move(entry.name));
    } else if (entry.is_regular) {
      entries.files.push_back(std::move(entry.name));
    }
  }
  auto order = [](const std::string& a, const std::string& b) {
    const std::string ua = ToUpper(a), ub = ToUpper(b);
    // Names that differ only in case fall back to byte order, "README" before "readme", so the
    // order is always the same.
    return ua != ub ? ua < ub : a < b;
  };
  std::sort(entries.directories.begin(), entries.directories.end(), order);
  std::sort(entries.files.begin(), entries.files.end(), order);
  return entries;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  // Avoids a double slash after "/"; an empty directory gives the bare name.
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace qb::forms
