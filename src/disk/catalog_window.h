// What the cataloguing operations need of the main window besides the prompter: one of its
// modes and the window steps between their own steps. Do-nothing defaults, so tests and the
// benchmark need nothing of a window.
#pragma once

#include <cstddef>

namespace qb {

class DatabaseEdit;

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
  // The edit a disk is written into when the caller commits a group of diskettes at once;
  // nullptr: each disk is written by an edit of its own, committed at once, and the database
  // is read again.
  virtual DatabaseEdit* GroupEdit() { return nullptr; }
};

}  // namespace qb
