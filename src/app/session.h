// The session state every operation receives: which database is open and where, the settings,
// and the open database itself. One object, passed by reference; no globals.
#pragma once

#include <string>

#include "app/settings.h"
#include "database/database.h"
#include "platform/fat/drive_registry.h"

namespace qb {

struct Session {
  // Database identity. An empty database name means no database is open.
  std::string database_path = "SAMPLE.QBW";
  std::string database_name = "SAMPLE.QBW";
  std::string database_directory;  // "" for a database in the root directory
  std::string make_directory;

  Settings settings;
  Database database;
  fat::DriveRegistry drives;  // the drive letters A..P and what each holds

  bool HasDatabase() const { return !database_name.empty(); }
};

}  // namespace qb
