// The disk services of the data drive, with DOS's contract over the FAT layer: directory
// searches with DOS's attribute filtering, the volume label read and written, free space, and
// a current directory per drive. Each returns its error number: 0 on success, else DOS's
// (platform/fat/dos_errors.h): 2, 3, 15, 18, 19, 21, 30, 31.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fat/drive_registry.h"

namespace qb {

using fat::DriveRegistry;

// One directory search, owned by the caller; several may be open at once. After a successful
// FindFirst or FindNext it describes the entry found.
struct SearchBuffer {
  uint8_t attribute = 0;
  uint16_t time = 0;  // DOS time word
  uint16_t date = 0;  // DOS date word
  uint32_t size = 0;
  std::string name;  // as DOS returns it: at most 12 characters, with the dot (README.TXT)
  // Where the entry's data starts. Not part of DOS's block: a walk over a damaged diskette
  // uses it to enter a directory that several entries name only once.
  uint32_t first_cluster = 0;

  struct State;  // where the search stands; kept by the services
  std::shared_ptr<State> state;
};

// Starts a search for `pattern` (drive, directory and a name with '?' and '*', "A:\*.*").
// Attribute set 0 finds plain files (read-only and archive included); adding hidden (02h),
// system (04h) or directory (10h) adds those; 08h alone finds only the volume label, in the
// root whatever the path. Long-name and deleted entries are never found. The directories are
// named as a search lists them (case included): the paths come from the diskette's own names.
// 0, 3 for a directory that does not exist, 18 when nothing matches, or the drive's error.
int FindFirst(DriveRegistry& drives, SearchBuffer& buffer, std::string_view pattern,
              uint8_t attributes);
// The next match of the same search; 18 at the end (31 when the directory breaks off).
int FindNext(SearchBuffer& buffer);

inline uint8_t FoundAttribute(const SearchBuffer& buffer) {
  return buffer.attribute;
}
inline std::string FoundName(const SearchBuffer& buffer) {
  return buffer.name;
}

// The label of the drive's diskette ("A:" or "A"): its characters are copied into `label` from
// the first position on (the rest of `label` keeps what it held; callers pass 11 blanks), and
// `length` is their number, trailing blanks left out. 18 and length 0 when it has none.
int ReadVolumeLabel(DriveRegistry& drives, std::string_view drive, std::string& label, int& length);

// Sets the label (11 characters): the label entry renamed or created, the boot sector's copy
// updated. 0, or -1 on any failure (write-protected, not ready, root full).
int WriteVolumeLabel(DriveRegistry& drives, std::string_view drive, std::string_view label);

// Free bytes of the drive's diskette, -1 on any error.
int32_t DiskFreeSpace(DriveRegistry& drives, std::string_view drive);

// "\" + the drive's current directory ("\" for the root, "\GAMES\SAVE"); 15 for a drive with
// nothing mapped.
int CurrentDirectory(DriveRegistry& drives, std::string_view drive, std::string& path);

// Makes `path` ("A:\GAMES", "A:SAVE", "A:\") the current directory of its drive; 3 when it is no
// directory of the diskette in the drive.
int ChangeDirectory(DriveRegistry& drives, std::string_view path);

}  // namespace qb
