// `catalog`: Add/Update Disks from the shell. Each source (an image file, a block device, or a
// folder of images taken in name order as the drive changer takes them) is put on the data
// drive and catalogued by the window's own command, answered by an UnattendedCatalog: the same
// diskettes in the same order give the same database byte for byte. No question is asked and
// no diskette is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qb {

struct CatalogRequest {
  std::string database_path;
  std::vector<std::string> sources;
  // Whether archive member names are read; unset: as quillbxd.cfg in the current directory
  // says (off without one).
  std::optional<bool> archive_names;
  bool skip_existing = false;  // a disk in use is left as it is
};

// The exit status: 0 every diskette catalogued (or skipped on request), 1 any was not or the
// database could not be opened.
int CatalogCommand(const CatalogRequest& request);

}  // namespace qb
