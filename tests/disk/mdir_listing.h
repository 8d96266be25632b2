// What the mtools say an image holds: `mdir -/ -a` for names, dates, times, the tree and the
// free space, `mattrib -/` for attributes. The oracle the catalogue is checked against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qb::testing {

struct ListedFile {
  std::string name;        // short name with its dot: "HELLO.TXT", "MAKEFILE"
  std::string date;        // "1994-03-15"
  std::string time;        // "13:45" (mdir shows no seconds)
  std::string attributes;  // mattrib's letters, for example "A", "ASHR", ""
  // What the catalogue keeps: attribute byte 00h or 20h only.
  bool Catalogued() const { return attributes.empty() || attributes == "A"; }
};

struct ListedDirectory {
  std::string path;               // the database's form: "\" or "\SUB\DEEP\"
  std::vector<ListedFile> files;  // in directory order, directories left out
};

struct MdirListing {
  std::string label;  // empty when the volume has none
  int64_t free_bytes = -1;
  std::vector<ListedDirectory> directories;  // in mdir's order: each after its parent, depth first
};

MdirListing ListImage(const std::string& image);

}  // namespace qb::testing
