// Compress Database and Expand Database: the open database rewritten without its dead space
// (rewrite_database.h), with the same number of slots or with more, and reopened; the user
// told how it went. The window's own steps (emptying the File List, the button turning
// yellow, the focus) stay with the window.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "database/database_session.h"
#include "prompt/prompter.h"

namespace qb {

// "Compressing database.  Please stand by...", the rewrite, and the database reopened with
// "Database NAME compressed O.K."; on failure the bell and "Error creating temporary
// database.  Probable disk full.", the database as it was and still open. With no database
// open it says so and does nothing. True when the database was compressed.
bool CompressDatabase(DatabaseSession& session, Prompter& prompter);

// Asks for the total number of diskettes; an empty answer ends it. An answer not above the
// slot count, or above 32767, is refused with the invalid-number message. Then
// `before_rewrite` (the window empties its File List), the rewrite, the database reopened, and
// "Database NAME expanded O.K." or the bell and "Error creating expanded database.  Probable
// disk full.". True when the database was expanded.
bool ExpandDatabase(DatabaseSession& session, Prompter& prompter,
                    const std::function<void()>& before_rewrite = {});

// The typed number of diskettes read and rounded (halves to even), or nullopt after the bell
// and the invalid-number message: it must be above `slot_count` and at most 32767.
std::optional<int16_t> AcceptExpandedSize(const std::string& typed, int16_t slot_count,
                                          Prompter& prompter);

// With no database open: the message that says so, naming what could not be done ("compress
// a database"); true when one is open.
bool RequireOpenDatabase(const DatabaseSession& session, Prompter& prompter,
                         const std::string& what);

}  // namespace qb
