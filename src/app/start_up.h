// Start-up before the main window: the configuration (or the defaults), the database identity
// derived from the configured path, printlines and the make directory.
#pragma once

#include <string>

#include "session/session.h"

namespace qb {

// Reads quillbxd.cfg from the current directory into `session`; on any failure the defaults
// replace the database path and the scalar settings (colours read before the failure stay).
// Then derives the database name and directory, printlines per page and the make directory.
void LoadConfiguration(Session& session);

// Database name (the part after the last '/', upper-cased) and directory (the part before it,
// or the host's working directory when there is no '/') from `path`, which becomes the database
// path.
void SetDatabasePath(Session& session, const std::string& path);

}  // namespace qb
