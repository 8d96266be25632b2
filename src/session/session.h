// The session state every operation receives: the open database and where it lives, the
// settings, and the drive letters. One object, passed by reference; no globals.
#pragma once

#include "database/database_session.h"
#include "platform/fat/drive_registry.h"
#include "session/settings.h"

namespace qb {

struct Session : DatabaseSession {
  Settings settings;
  fat::DriveRegistry drives;  // the drive letters A..P and what each holds
};

}  // namespace qb
