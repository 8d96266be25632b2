// The walk over a diskette that builds its catalogue: ListFiles takes the catalogued files of
// one directory, CatalogDirectory writes that directory's group (files sorted by name, the
// member names of archives right after their archive) and walks the subdirectories depth first.
// The block is built in memory; UpdateDisk writes it to the database in one piece.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "database/loaded_disk.h"
#include "platform/fat/drive_registry.h"
#include "prompt/prompter.h"

namespace qb {

// One walk: where it reads, whether archives are opened, and the block it builds.
struct CatalogWalk {
  CatalogWalk(fat::DriveRegistry& drives, Prompter& prompter, bool archive_switch)
      : drives(drives), prompter(prompter), archive_switch(archive_switch) {}

  fat::DriveRegistry& drives;
  Prompter& prompter;
  bool archive_switch;
  // Told the record count after each directory; nothing by default.
  std::function<void(size_t records)> progress;
  // A disk holds at most this many file records (the loaded disk's lists are 16-bit).
  size_t record_limit = kMaxListCount;

  LoadedDisk block;                   // directory headers and file records, in walk order
  bool record_limit_reached = false;  // records were left out at the limit
  // Directories left out because their paths do not fit a header's path field, each with the
  // number of files it and the directories below it hold that would have been catalogued.
  struct LeftOut {
    std::string path;  // without the drive: "\A\...\Z\"
    int files = 0;
  };
  std::vector<LeftOut> left_out;
  // First clusters of the directories entered (0: the root). On a damaged diskette many
  // entries can name one directory, and walking it once per path would never end.
  std::set<uint32_t> entered = {0};
};

// Fills `walk_buffer` with the catalogued files of `path` ("A:\" or "A:\GAMES\"): entries whose
// attribute is exactly 00h or 20h (read-only, hidden and system files are not kept), in
// directory order, with their date and time and no comment. A search error ends the list.
// Returns their number.
int ListFiles(fat::DriveRegistry& drives, const std::string& path,
              std::vector<FileRecord>& walk_buffer);

// Appends the group of `path` (when it has catalogued files) and then those of its
// subdirectories, each after its parent, in the order the directory lists them; a directory
// already entered by another path is not walked again. A subdirectory whose path (without the
// drive) is longer than the 144-character path field is left out with all below it, and noted
// in `left_out` when that loses files.
void CatalogDirectory(CatalogWalk& walk, const std::string& path);

// The note for the closing message that names the directories left out; "" when none was.
std::string LeftOutNote(const std::vector<CatalogWalk::LeftOut>& left_out);

}  // namespace qb
