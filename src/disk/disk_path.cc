/*
 * Turns a DOS path into a drive letter, a list of directories from the root and a last name, then
 * mounts the drive and follows that list one directory at a time. Parsing is purely textual apart
 * from the drive's current directory, so whether the directories exist shows up only in the walk.
 * Errors thrown while mounting or reading become DOS numbers here, so callers test a return value.
 */
#include "disk/disk_path.h"

#include <algorithm>

#include "platform/fat/dos_errors.h"
#include "platform/fat/fat_name.h"

namespace qb {
int ParseDiskPath(const fat::DriveRegistry& drives, std::string_view text, DiskPath& path) {
  // The text ends at its first NUL or at the length limit; without a NUL, find gives npos and the
  // limit wins.
  text = text.substr(0, std::min(text.find('\0'), kMaxPathChars));
  if (text.size() < 2 || text[1] != ':' || fat::DriveIndex(text[0]) < 0) {
    return dos::kInvalidDrive;
  }
  path = DiskPath{};
  path.letter = text[0];
  std::string_view rest = text.substr(2);
  std::vector<std::string> parts;
  // A relative path starts from the current directory's parts: with "GAMES" current, "A:SAVE"
  // yields the directory GAMES and the name SAVE. At the root the current directory is empty and
  // adds no parts.
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    const std::string& current = drives.CurrentDirectory(path.letter);
    for (size_t start = 0; start < current.size();) {
      const size_t end = std::min(current.find('\\', start), current.size());
      parts.emplace_back(current.substr(start, end - start));
      start = end + 1;
    }
  } else {
    rest.remove_prefix(1);
  }
  std::vector<std::string_view> components;
  // There is at least one component, and a trailing separator adds an empty last one: "GAMES\"
  // gives "GAMES" and "", so the name comes out empty.
  for (size_t start = 0;;) {
    const size_t end = std::min(rest.find_first_of("\\/", start), rest.size());
    components.push_back(rest.substr(start, end - start));
    if (end == rest.size()) break;
    start = end + 1;
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view part = components[i];
    const bool last = i + 1 == components.size();
    if (last) {
      if (part == "." || part == "..") {
        // "A:\GAMES\.." names a directory, not an entry to search for.
      } else {
        path.directories = parts;
        path.name = std::string(part);
        return 0;
      }
    }
    if (part.empty()) return dos::kPathNotFound;
    if (part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return dos::kPathNotFound;
      parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  path.directories = parts;
  return 0;
}

int OpenDirectory(fat::DriveRegistry& drives, char letter,
                  const std::vector<std::string>& directories, bool for_writing, Spelling spelling,
                  OpenedDirectory& opened) {
  if (directories.size() > kMaxDepth) return dos::kPathNotFound;
  try {
    opened.volume = drives.Mount(letter, for_writing);
    opened.directory = opened.volume->ReadDirectory(0);
    opened.names.clear();
    // Cluster 0 stands for the root, so an entry that leads back to the root counts as a loop just
    // like one that leads to a directory entered earlier.
    std::vector<uint32_t> walked = {0};
    for (const std::string& component : directories) {
      const std::optional<fat::EntryName> name = fat::ParseName(component);
      if (!name || fat::HasWildcards(*name)) return dos::kPathNotFound;
      const fat::Directory& dir = opened.directory;
      std::optional<size_t> found;
      for (size_t slot = 0; slot < dir.SlotCount() && !found; ++slot) {
        const fat::DirEntry entry = dir.Entry(slot);
        if (entry.IsEnd()) break;
        if (!entry.IsDirectory()) continue;
        // As listed, the packed name must equal the component, case included; otherwise the parsed
        // 11-byte form is compared with the raw entry.
        if (spelling == Spelling::kAsListed
                ? fat::PackName(entry.name11()) == component
                : std::equal(name->begin(), name->end(), entry.name11())) {
          found = slot;
        }
      }
      if (!found) return dos::kPathNotFound;
      const fat::DirEntry entry = dir.Entry(*found);
      const uint32_t cluster = entry.first_cluster();
      if (std::find(walked.begin(), walked.end(), cluster) != walked.end()) {
        return dos::kPathNotFound;
      }
      walked.push_back(cluster);
      opened.names.push_back(fat::PackName(entry.name11()));
      fat::Directory next = opened.volume->ReadDirectory(cluster);
      opened.directory = std::move(next);
    }
    return 0;
  } catch (const IoError& error) {
    return DosErrorOf(error);
  }
}

int DosErrorOf(const IoError& error) {
  // The pointer form of dynamic_cast yields null for any other IoError instead of throwing.
  const auto* dos_error = dynamic_cast<const fat::DosError*>(&error);
  return dos_error ? dos_error->dos_error() : dos::kGeneralFailure;
}

}  // namespace qb
