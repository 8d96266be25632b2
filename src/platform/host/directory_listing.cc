#include "platform/host/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/host/io_error.h"

namespace qb {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The entry's kind from the directory itself where the file system says; a link, or a file
// system that does not say, needs a stat (which follows links).
void SetKind(int dir_fd, const dirent& entry, DirectoryEntry& out) {
  if (entry.d_type == DT_DIR || entry.d_type == DT_REG) {
    out.is_directory = entry.d_type == DT_DIR;
    out.is_regular = entry.d_type == DT_REG;
    return;
  }
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return;
  struct stat st;
  if (fstatat(dir_fd, entry.d_name, &st, 0) != 0) return;
  out.is_directory = S_ISDIR(st.st_mode);
  out.is_regular = S_ISREG(st.st_mode);
}

}  // namespace

std::vector<DirectoryEntry> ListDirectory(const std::string& directory) {
  const std::unique_ptr<DIR, DirCloser> dir(opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) throw IoError("Path not found: " + directory, errno);
  std::vector<DirectoryEntry> entries;
  for (;;) {
    // readdir reports an error only through errno, and leaves it alone at the end.
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) throw IoError("Cannot read " + directory, errno);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    DirectoryEntry& out = entries.emplace_back();
    out.name = name;
    SetKind(dirfd(dir.get()), *entry, out);
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace qb
