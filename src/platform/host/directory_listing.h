// Listing a host directory: the one place that reads directory entries, for the case-blind
// name lookup, the changer's folder of images and the directory and file list boxes.
#pragma once

#include <string>
#include <vector>

namespace qb {

struct DirectoryEntry {
  std::string name;
  // What the entry is, through symbolic links: a link to a directory is a directory, a link to
  // a file is a file; a broken or looping link, a FIFO, a socket or a device is neither.
  bool is_directory = false;
  bool is_regular = false;
};

// The entries of `directory` ("" for the current directory) without "." and "..", in byte
// order of their names. Nothing is opened but the directory itself, so a FIFO among the
// entries cannot block. Throws IoError with errno: "Path not found: " + directory when it
// cannot be opened, "Cannot read " + directory when reading it fails.
std::vector<DirectoryEntry> ListDirectory(const std::string& directory);

}  // namespace qb
