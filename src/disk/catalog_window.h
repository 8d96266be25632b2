// What the cataloguing operations need of the main window besides the prompter: one of its
// modes and the window steps between their own steps. Do-nothing defaults, so tests and the
// benchmark need nothing of a window.
#pragma once

#include <cstddef>
#include <optional>

namespace qb {

class DatabaseEdit;
class DiskLookup;

// Where a caller that commits a group of diskettes at once has the disks written: its edit, and
// the lookup of names and free slots it keeps in step with the table.
struct CatalogGroup {
  DatabaseEdit* edit;
  DiskLookup* lookup;
};

class CatalogWindow {
 public:
  virtual ~CatalogWindow() = default;

  // Delete Files mode: an update of a disk in use is then made without asking.
  virtual bool DeleteFilesMode() const { return false; }
  // UpdateDisk ends Search Results mode (the three search-result flags), without a message.
  virtual void ClearSearchResults() {}
  // A disk was written and, unless into a group edit, the database reloaded: refresh the Disk
  // List and the status panel.
  virtual void DiskListChanged() {}
  // The walk has built this many file records of the diskette so far (after each directory).
  virtual void CatalogProgress(size_t records) {}
  // The group a disk is written into; none: each disk is written by an edit of its own,
  // committed at once, and the database is read again.
  virtual std::optional<CatalogGroup> Group() { return std::nullopt; }
};

}  // namespace qb
