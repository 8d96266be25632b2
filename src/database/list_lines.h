// The texts the main window shows for a database, as logic: the Disk List line with its
// free-space text, the unfiltered File List line, and the contents of the date-and-time and
// directory boxes for a chosen file. The inspection commands print the same texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "database/records.h"

namespace qb {

// "12.3M" above 10000, "360K" from 1 to 10000, "?K" for 0 and below.
std::string FreeSpaceText(int16_t free_space);

// The status panel's size: "123K" while that fits its five columns (up to 9999K), then in
// units of 1024K: "38.1M" below 100M, "2047M" above; halves to even.
std::string DatabaseSizeText(int32_t size_in_k);

// Disk name (11 as stored), the free-space text right-aligned in 6, a blank, then the file
// record count with one leading blank (a minus sign instead when negative):
// "BACKUP01     360K  42".
std::string DiskListLine(const DiskRecord& disk);
void AppendDiskListLine(const DiskRecord& disk, std::string& out);
// The same written at `out`, which has kDiskListLineRoom bytes; the end of what was written.
inline constexpr size_t kDiskListLineRoom = kDiskNameWidth + 6 + 2 + 11;
char* PutDiskListLine(const DiskRecord& disk, char* out);

// What follows a file's name in the File List when it has a comment.
inline constexpr char kCommentMarker[] = " <C>";

// The file name (12 as stored) and the comment marker when the record has a comment position,
// else as many blanks.
std::string FileListLine(const FileRecord& file);
void AppendFileListLine(const FileRecord& file, std::string& out);
// The same written at `out`, which has kFileListLineRoom bytes; the end of what was written.
inline constexpr size_t kFileListLineRoom = kFileNameWidth + sizeof kCommentMarker - 1;
char* PutFileListLine(const FileRecord& file, char* out);

// The `datetime` box: "03/07/1991 @ 14:22:06" when the date (signed) is above 0, else "".
std::string DateTimeBoxText(const FileRecord& file);
void AppendDateTimeBoxText(const FileRecord& file, std::string& out);

// The `dirtext` box: a blank and the directory path without the field's trailing blanks.
std::string DirectoryBoxText(const DirectoryHeader& directory);

// `text` (a directory box text) as a box `width` wide shows it: whole when it fits, else a
// blank, "..." and the path's end from a backslash on, so the file's own folder is seen.
std::string FitDirectoryBoxText(const std::string& text, size_t width);

}  // namespace qb
