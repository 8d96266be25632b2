// Paths on the data drive as DOS reads them ("A:\GAMES\*.*", "A:SAVE"): the drive letter, the
// directories from the root (a relative path starts at the drive's current directory, "." and
// ".." folded), and the last name; and the walk from the root to a directory.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"
#include "platform/fat/directory.h"
#include "platform/fat/drive_registry.h"
#include "platform/fat/fat_volume.h"
#include "platform/host/io_error.h"

namespace qb {

// No path is walked deeper than this: a directory path of the data block's 144-character field
// holds at most 71 levels ("\A" again and again), and a walk that counts what lies below one
// too long goes one level further.
inline constexpr size_t kMaxDepth = static_cast<size_t>(kPathFieldWidth) / 2;
// Only this many characters of a path are read: more than a path of kMaxDepth levels with a
// file name takes. (DOS read 79, which left out directories a data block can hold.)
inline constexpr size_t kMaxPathChars = 2 + 13 * kMaxDepth + 12;
// A current directory longer than this does not fit DOS's 64-byte buffer.
inline constexpr size_t kMaxCurrentDirectoryChars = 63;

struct DiskPath {
  char letter = 0;
  std::vector<std::string> directories;  // from the root
  std::string name;                      // the last component; "" after a trailing backslash
};

// 0, 15 (no drive letter, or one past P) or 3 (".." above the root, an empty component).
int ParseDiskPath(const fat::DriveRegistry& drives, std::string_view text, DiskPath& path);

struct OpenedDirectory {
  std::unique_ptr<fat::FatVolume> volume;
  fat::Directory directory;
  std::vector<std::string> names;  // the directories walked, as the diskette spells them
};

// How path components name directories: folded to upper case as DOS folds a typed path, or
// exactly as a search returned them (paths built from a diskette's own names, where a
// directory stored in lower case must not lead into the upper-case one beside it).
enum class Spelling { kFolded, kAsListed };

// Mounts the drive and walks to `directories`. 0, or 3 when a component is missing, no
// directory, a wildcard, or leads back into a directory already walked (a loop); or the
// drive's own error (15, 19, 21, 30, 31).
int OpenDirectory(fat::DriveRegistry& drives, char letter,
                  const std::vector<std::string>& directories, bool for_writing, Spelling spelling,
                  OpenedDirectory& opened);

// The DOS error number of a failure on the data drive: a fat::DosError's own, 31 (general
// failure) for any other IoError.
int DosErrorOf(const IoError& error);

}  // namespace qb
