// A session with an open database in a scratch folder and drive A: mapped to an image or a
// changer folder, for the cataloguing tests; and the catalogue read back from the file.
#pragma once

#include <string>
#include <vector>

#include "database/database.h"
#include "database/loaded_disk.h"
#include "disk/catalog_window.h"
#include "session/session.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb::testing {

class CatalogFixture {
 public:
  explicit CatalogFixture(int slots = 10);

  // Drive A: reads this image file or changer folder.
  void MapDriveA(const std::string& path);
  std::string DatabasePath() const { return dir.File("BOX.QBW"); }
  std::string DatabaseBytes() const { return ReadFileBytes(DatabasePath()); }

  TempDir dir;
  Session session;
  ScriptedPrompter prompter;
  CatalogWindow window;
};

// One disk as the database file holds it, read with a fresh open.
struct StoredDisk {
  int slot = 0;
  DiskRecord record;
  LoadedDisk block;
  // The record j (0-based) with its directory path: "\SUB\" + "A.TXT".
  std::string FullName(size_t j) const;
};

struct StoredDatabase {
  DatabaseHeader header;
  std::vector<DiskRecord> slots;
  std::vector<StoredDisk> disks;                          // disks in use, in slot order
  const StoredDisk* Find(const std::string& name) const;  // by trimmed disk name
};

StoredDatabase ReadStoredDatabase(const std::string& path);

// The comment text at a position of the file ("" for none).
std::string StoredComment(const std::string& path, int32_t position);

}  // namespace qb::testing
