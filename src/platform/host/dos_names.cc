/*
 * Resolves file names case-blind and filters a directory's names by DOS wildcards. Both jobs read
 * names through EntryNames, so an unreadable directory looks like an empty one: a lookup then
 * returns its path unchanged and a pattern yields an empty list. Wildcard matching splits name and
 * pattern at their last dot and compares the halves separately.
 */
#include "platform/host/dos_names.h"

#include <strings.h>

#include "platform/host/binary_file.h"
#include "platform/host/directory_listing.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

// The entry names of a directory in byte order; none when it cannot be read (then no name
// matches, and the caller's own open reports the failure).
std::vector<std::string> EntryNames(const std::string& directory) {
  std::vector<std::string> names;
  try {
    for (DirectoryEntry& entry : ListDirectory(directory)) names.push_back(std::move(entry.name));
  } catch (const IoError&) {
  }
  return names;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// DOS matches base name and extension separately; "*" ends matching of its part.
bool MatchPart(const std::string& name, const std::string& pattern) {
  size_t i = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '*') return true;
    if (pattern[p] == '?') {
      if (i < name.size()) ++i;
      continue;
    }
    if (i >= name.size() || Upper(name[i]) != Upper(pattern[p])) return false;
    ++i;
  }
  return i == name.size();
}

void SplitExtension(const std::string& name, std::string& base, std::string& ext) {
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".profile" is all base, while "a.tar.gz" gives "a.tar" and
  // "gz".
  if (dot == std::string::npos || dot == 0) {
    base = name;
    ext.clear();
  } else {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
}

}  // namespace

std::string FindDosName(const std::string& path) {
  if (path.empty() || FileExists(path)) return path;
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For "/readme" the directory part is empty, which would list the current directory, so "/" is
  // passed. Where entries differ only in case, the first in byte order wins.
  for (const std::string& entry : EntryNames(slash == 0 ? "/" : directory)) {
    if (strcasecmp(entry.c_str(), name.c_str()) == 0) {
      return slash == std::string::npos ? entry : directory + "/" + entry;
    }
  }
  return path;
}

bool MatchesDosPattern(const std::string& name, const std::string& pattern) {
  std::string name_base, name_ext, pattern_base, pattern_ext;
  SplitExtension(name, name_base, name_ext);
  SplitExtension(pattern, pattern_base, pattern_ext);
  // Split like other patterns, "*" would have an empty extension and reject "a.txt".
  if (pattern == "*" || pattern == "*.*") return true;
  return MatchPart(name_base, pattern_base) && MatchPart(name_ext, pattern_ext);
}

std::vector<std::string> ListDosPattern(const std::string& directory, const std::string& pattern) {
  std::vector<std::string> matches;
  for (const std::string& entry : EntryNames(directory)) {
    if (MatchesDosPattern(entry, pattern)) matches.push_back(entry);
  }
  return matches;
}

}  // namespace qb
