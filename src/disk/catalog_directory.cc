/*
 * Builds a diskette's catalogue in memory as groups, each a directory header followed by its
 * records. CatalogDirectory lists one directory, has its sorted group appended, then recurses into
 * the subdirectories. The steps share one CatalogWalk: its block grows in walk order, its set of
 * entered clusters stops loops, and its limit flag, once set, ends the walk at every level.
 * Directories whose paths are too long for a header are only counted, for LeftOutNote to report.
 */
#include "disk/catalog_directory.h"

#include "base/text.h"
#include "database/records.h"
#include "database/sort_records.h"
#include "disk/archive/archive_names.h"
#include "disk/disk_path.h"
#include "disk/disk_services.h"
#include "disk/diskette_archive_input.h"
#include "disk/plain_name.h"
#include "platform/fat/directory.h"

namespace qb {
namespace {

constexpr uint8_t kPlainFiles = 0x00;
constexpr uint8_t kArchiveBitOnly = fat::attr::kArchive;
constexpr uint8_t kDirectories = fat::attr::kDirectory;
constexpr char kAllNames[] = "*.*";

// Adds one record unless the disk is full; false once it is.
bool AddRecord(CatalogWalk& walk, FileRecord record) {
  // The flag is set only when something is refused, so a disk that holds exactly the limit does
  // not count as cut short.
  if (walk.block.files.size() >= walk.record_limit) {
    walk.record_limit_reached = true;
    return false;
  }
  walk.block.files.push_back(std::move(record));
  // Records belong to the last header pushed. CarryComments slices the flat list by these counts,
  // so each record must be counted as it is added.
  ++walk.block.directories.back().entry_count;
  return true;
}

void AddGroup(CatalogWalk& walk, const std::string& path, std::vector<FileRecord>& files) {
  if (walk.block.files.size() >= walk.record_limit) {
    walk.record_limit_reached = true;  // no header without a record
    return;
  }
  // Sorted before any record is added, since member names go in right behind their archive and a
  // later sort would scatter them.
  SortRecords(files);
  // The path without its drive: "\" or "\GAMES\".
  walk.block.directories.push_back(MakeDirectoryHeader(0, std::string_view(path).substr(2)));
  for (FileRecord& file : files) {
    const std::string name(TrimRight(file.file_name));
    if (!AddRecord(walk, std::move(file))) return;
    if (!walk.archive_switch || !archive::IsArchiveName(name)) continue;
    const std::vector<std::string> members =
        archive::ReadArchiveNames(name, DisketteArchiveOpener(walk.drives, path), walk.prompter);
    for (const std::string& member : members) {
      FileRecord record;
      record.file_name = PadRight(member, kFileNameWidth);
      if (!AddRecord(walk, std::move(record))) return;
    }
  }
}

// The files that would be catalogued in `path` and the directories below it, `depth` levels
// below the deepest path kept; directories already entered are not counted again.
int CountFilesBelow(CatalogWalk& walk, const std::string& path, size_t depth) {
  std::vector<FileRecord> files;
  int count = ListFiles(walk.drives, path, files);
  // At the depth limit this directory's own files still count, but nothing below it is looked at,
  // which bounds the recursion.
  if (depth >= kMaxDepth) return count;
  SearchBuffer search;
  for (int error = FindFirst(walk.drives, search, path + kAllNames, kDirectories); error == 0;
       error = FindNext(search)) {
    if ((FoundAttribute(search) & kDirectories) == 0) continue;
    const std::string name = FoundName(search);
    // The name is tested first so that a rejected entry does not mark its cluster. The set is
    // shared with CatalogDirectory: a directory counted here is not catalogued later through
    // another entry.
    if (!IsPlainName(name) || !walk.entered.insert(search.first_cluster).second) continue;
    count += CountFilesBelow(walk, path + name + "\\", depth + 1);
  }
  return count;
}

}  // namespace

int ListFiles(fat::DriveRegistry& drives, const std::string& path,
              std::vector<FileRecord>& walk_buffer) {
  walk_buffer.clear();
  SearchBuffer search;
  for (int error = FindFirst(drives, search, path + kAllNames, kPlainFiles); error == 0;
       error = FindNext(search)) {
    const uint8_t attribute = FoundAttribute(search);
    if (attribute != kPlainFiles && attribute != kArchiveBitOnly) continue;
    FileRecord record;
    record.file_name = PadRight(FoundName(search), kFileNameWidth);
    // The 16 bits are kept as they are, so high values turn negative: 16:00 in FAT time is 8000h,
    // stored as -32768.
    record.file_date = static_cast<int16_t>(search.date);
    record.file_time = static_cast<int16_t>(search.time);
    walk_buffer.push_back(std::move(record));
  }
  return static_cast<int>(walk_buffer.size());
}

void CatalogDirectory(CatalogWalk& walk, const std::string& path) {
  std::vector<FileRecord> files;
  if (ListFiles(walk.drives, path, files) > 0) AddGroup(walk, path, files);
  if (walk.progress) walk.progress(walk.block.files.size());
  if (walk.record_limit_reached) return;

  // Each recursion level has its own search state, so the listing can go on after a subdirectory
  // returns.
  SearchBuffer search;
  for (int error = FindFirst(walk.drives, search, path + kAllNames, kDirectories); error == 0;
       error = FindNext(search)) {
    if ((FoundAttribute(search) & kDirectories) == 0) continue;
    const std::string name = FoundName(search);
    // "." and ".." lead back up; a name that is not plain would make the joined path name
    // another directory.
    if (!IsPlainName(name)) continue;
    // The closing backslash lets names be appended directly, and it counts towards the field
    // width: with the drive, 146 characters still fit the 144-character field, 147 do not.
    const std::string subdirectory = path + name + "\\";
    if (!walk.entered.insert(search.first_cluster).second) continue;
    // A path the header cannot hold is left out, with what lies below it.
    if (subdirectory.size() - 2 > static_cast<size_t>(kPathFieldWidth)) {
      const int files = CountFilesBelow(walk, subdirectory, 1);
      if (files > 0) walk.left_out.push_back({subdirectory.substr(2), files});
      continue;
    }
    CatalogDirectory(walk, subdirectory);
    if (walk.record_limit_reached) return;
  }
}

std::string LeftOutNote(const std::vector<CatalogWalk::LeftOut>& left_out) {
  if (left_out.empty()) return "";
  // With five directories of one file each, three are named and the note ends in "and 2 more
  // directories with 2 files."
  constexpr size_t kNamed = 3;
  auto files = [](int count) { return std::to_string(count) + (count == 1 ? " file" : " files"); };
  std::string note = std::string(kParagraphBreak) + "Not catalogued, as a path longer than " +
                     std::to_string(kPathFieldWidth) + " characters cannot be kept: ";
  int rest_files = 0;
  for (size_t i = 0; i < left_out.size(); ++i) {
    if (i < kNamed) {
      note += (i == 0 ? "" : "; ") + left_out[i].path + " with " + files(left_out[i].files);
    } else {
      rest_files += left_out[i].files;
    }
  }
  if (left_out.size() > kNamed) {
    note += "; and " + std::to_string(left_out.size() - kNamed) + " more directories with " +
            files(rest_files);
  }
  return note + ".";
}

}  // namespace qb
