// A database the user may read but not write is opened for reading (open_database.h); every
// operation that would change it asks here first, and the user is told why it cannot.
#pragma once

#include "database/database_session.h"
#include "prompt/prompter.h"

namespace qb {

// "Database D.QBW is open for reading only: you have no permission to write it."
std::string ReadOnlyText(const DatabaseSession& session);

// When the open database is read-only: the bell and a message box that says why, then true
// (the operation stops). False, silently, when it can be written.
bool RefuseReadOnly(const DatabaseSession& session, Prompter& prompter);

}  // namespace qb
