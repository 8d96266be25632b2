#include "platform/forms/host_paths.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "base/cp437.h"
#include "base/text.h"
#include "platform/host/io_error.h"

namespace qb::forms {
namespace fs = std::filesystem;

std::string NormalizeDirectory(const std::string& path, const std::string& base) {
  fs::path p(path.empty() ? "." : path);
  if (p.is_relative()) {
    std::error_code ec;
    const fs::path from = base.empty() ? fs::current_path(ec) : fs::path(base);
    p = from / p;
  }
  std::string out = p.lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

DirEntries ReadDirectory(const std::string& directory) {
  std::error_code ec;
  fs::directory_iterator it(directory, ec);
  if (ec) throw IoError("Path not found: " + directory, ec.value());
  DirEntries entries;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) throw IoError("Cannot read " + directory, ec.value());
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code type_ec;
    if (it->is_directory(type_ec)) {
      entries.directories.push_back(name);
    } else if (it->is_regular_file(type_ec)) {
      entries.files.push_back(name);
    }
  }
  if (ec) throw IoError("Cannot read " + directory, ec.value());
  auto order = [](const std::string& a, const std::string& b) {
    const std::string ua = ToUpper(a), ub = ToUpper(b);
    return ua != ub ? ua < ub : a < b;
  };
  std::sort(entries.directories.begin(), entries.directories.end(), order);
  std::sort(entries.files.begin(), entries.files.end(), order);
  return entries;
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace qb::forms
