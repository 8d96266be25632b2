// Single files on the data drive's diskette: opened for reading (restore, archive member
// names) and deleted as DOS deletes them. Names are taken literally, as a search returns them
// (case included): '?' and '*' match only themselves, so a name read from a diskette can never
// reach another file.
#pragma once

#include <memory>
#include <string_view>

#include "platform/fat/drive_registry.h"
#include "platform/fat/fat_file.h"

namespace qb {

// Opens "A:\GAMES\PLAY.EXE" (hidden and system files too). 0; 2 when the file is not there (or
// is a directory or the label); 3 for a missing directory; or the drive's error.
int OpenDisketteFile(fat::DriveRegistry& drives, std::string_view path,
                     std::unique_ptr<fat::FatFile>& file);

// Deletes the file: its entry and long-name entries marked deleted, its chain freed in every
// FAT copy. 0; 2 or 3 as above; 5 for a read-only file, a directory or the label; 19 for a
// write-protected diskette; 31 for a chain that another file or directory also uses; or the
// drive's error. With an error, `entry_deleted` (when given) tells whether the file is gone
// all the same: its entry was written, a later write of the FAT failed.
int DeleteDisketteFile(fat::DriveRegistry& drives, std::string_view path,
                       bool* entry_deleted = nullptr);

}  // namespace qb
