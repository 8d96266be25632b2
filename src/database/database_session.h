// The database half of the session: which database is open, where it lives, where new ones
// are made, and the open database itself. The database operations read and change only this,
// so they need nothing of the settings or the drives.
#pragma once

#include <string>

#include "database/database.h"

namespace qb {

struct DatabaseSession {
  // An empty database name means no database is open.
  std::string database_path = "SAMPLE.QBW";
  std::string database_name = "SAMPLE.QBW";
  std::string database_directory;  // "" for a database in the root directory
  std::string make_directory;

  Database database;

  bool HasDatabase() const { return !database_name.empty(); }
};

}  // namespace qb
