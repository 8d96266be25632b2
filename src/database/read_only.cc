/*
 * Builds the read-only notice and refuses changes while an open database carries a non-empty
 * read_only_reason, the one mark of that state used here.
 */
#include "database/read_only.h"

#include "base/cp437.h"

namespace qb {

std::string ReadOnlyText(const DatabaseSession& session) {
  return "Database " + Utf8ToCp437(session.database_name) +
         " is open for reading only: " + session.database.read_only_reason + ".";
}

bool RefuseReadOnly(const DatabaseSession& session, Prompter& prompter) {
  // With no database open there is nothing to refuse.
  if (!session.HasDatabase() || session.database.read_only_reason.empty()) return false;
  prompter.Bell();
  prompter.MessageBox(
      ReadOnlyText(session) + kParagraphBreak + "Nothing in it can be added, changed or deleted.",
      "Read-Only Database", Buttons::kOk, Icon::kExclamation);
  return true;
}

}  // namespace qb
