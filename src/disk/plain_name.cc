/*
 * Checks names and directory paths, the path check by passing each component to the name check.
 */
#include "disk/plain_name.h"

namespace qb {

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 6 keeps the final NUL in the set.
  return name.find_first_of(std::string_view("/\\:*?\0", 6)) == std::string_view::npos;
}

bool IsPlainDirectoryPath(std::string_view path) {
  if (path.empty() || path.front() != '\\' || path.back() != '\\') return false;
  path.remove_prefix(1);
  while (!path.empty()) {
    const size_t end = path.find('\\');
    if (!IsPlainName(path.substr(0, end))) return false;
    path.remove_prefix(end + 1);
  }
  return true;
}

}  // namespace qb
