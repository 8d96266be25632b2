// The Create-a-database dialog (form Createdatabase) and the Make a Database command that
// shows it: asks for the new database's name and number of disk slots, then writes it into
// the make directory. The new database is not opened.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/application.h"
#include "prompt/prompter.h"
#include "session/session.h"
#include "session/settings.h"

namespace qb {

// The slot count of a cancelled dialog.
inline constexpr int16_t kCreateCancelled = -1;

struct NewDatabaseChoice {
  std::string file_name;  // upper-cased, 8 characters at most, with ".QBW"
  int16_t slot_count = kCreateCancelled;
};

// Shows the dialog modally in the colours of the main window's MESSAGE box. The name and
// number messages go through `prompter`. Closed in any way but OK, it gives kCreateCancelled.
NewDatabaseChoice RunCreateDatabaseForm(forms::Application& app, Prompter& prompter,
                                        ColourPair message_colours);

// Utilities > Make a Database: the dialog, then the new file in the make directory, or
// "Make a Database function cancelled." in MESSAGE. True when a database was written.
bool MakeDatabase(Session& session, Prompter& prompter, forms::Application& app,
                  ColourPair message_colours);

}  // namespace qb
