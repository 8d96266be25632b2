// The logic of a new database for Make a Database: the checks of the Create-a-database
// dialog's two fields, and writing the new, empty database into the make directory. The
// dialog itself, MakeDatabase, is a form of the main window (ui/create_database_form.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "database/database_session.h"
#include "prompt/prompter.h"

namespace qb {

// The typed database name upper-cased with ".QBW" added, or nullopt after telling the user
// (bell and message) that it is longer than 8 characters or fails the name check.
std::optional<std::string> AcceptDatabaseName(const std::string& typed, Prompter& prompter);

// The typed number of diskettes, read as a number and rounded (halves to even), or nullopt
// after telling the user that it lies outside 1..32767.
std::optional<int16_t> AcceptDiskCount(const std::string& typed, Prompter& prompter);

// Writes the new database `file_name` with `slot_count` slots into the make directory, with
// the closing message. A file of that name already there is replaced only after the user
// agrees, and then as a whole; the open database is never replaced. Returns true when the
// database was written.
bool WriteNewDatabase(DatabaseSession& session, Prompter& prompter, const std::string& file_name,
                      int16_t slot_count);

}  // namespace qb
