#include "disk/diskette_files.h"

#include "disk/disk_path.h"
#include "platform/fat/dos_errors.h"
#include "platform/fat/fat_name.h"

namespace qb {
namespace {

// Finds the entry `path` names, in a directory opened for reading or writing. Returns 0 and
// sets `slot`, or the error; `any_kind` also accepts directories and the label (so a delete
// can refuse them with 5, as DOS does).
int Locate(fat::DriveRegistry& drives, std::string_view text, bool for_writing, bool any_kind,
           OpenedDirectory& opened, size_t& slot) {
  DiskPath path;
  if (int error = ParseDiskPath(drives, text, path)) return error;
  if (int error = OpenDirectory(drives, path.letter, path.directories, for_writing,
                                Spelling::kAsListed, opened)) {
    return error;
  }
  if (!fat::ParseName(path.name)) return dos::kFileNotFound;
  const fat::Directory& dir = opened.directory;
  for (size_t s = 0; s < dir.SlotCount(); ++s) {
    const fat::DirEntry entry = dir.Entry(s);
    if (entry.IsEnd()) break;
    // The name exactly as a search returns it: upper-casing it as DOS does would let a name
    // stored in lower case reach the upper-case file beside it.
    if (!entry.IsShortEntry() || fat::PackName(entry.name11()) != path.name) continue;
    if (!any_kind && (entry.IsDirectory() || entry.IsLabel())) continue;
    slot = s;
    return 0;
  }
  return dos::kFileNotFound;
}

}  // namespace

int OpenDisketteFile(fat::DriveRegistry& drives, std::string_view path,
                     std::unique_ptr<fat::FatFile>& file) {
  file.reset();
  OpenedDirectory opened;
  size_t slot = 0;
  if (int error = Locate(drives, path, false, false, opened, slot)) return error;
  file = std::make_unique<fat::FatFile>(opened.volume->OpenFile(opened.directory.Entry(slot)));
  return 0;
}

int DeleteDisketteFile(fat::DriveRegistry& drives, std::string_view path, bool* entry_deleted) {
  if (entry_deleted) *entry_deleted = false;
  OpenedDirectory opened;
  size_t slot = 0;
  if (int error = Locate(drives, path, true, true, opened, slot)) return error;
  try {
    if (opened.volume->DeleteFile(opened.directory, slot) == fat::DeleteOutcome::kDeleted) {
      return 0;
    }
  } catch (const IoError& error) {
    return DosErrorOf(error);
  }
  if (entry_deleted) *entry_deleted = true;
  return dos::kWriteFault;
}

}  // namespace qb
