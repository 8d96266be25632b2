/*
 * Rewrites the open database at the same or a larger slot count and reports the outcome through
 * the prompter. Both commands pass the same guards first, then show the busy state around a shared
 * rewrite step that turns an IoError into false. Compressing reopens the database only after a
 * successful rewrite, while expanding first asks for a size and reopens in either case.
 */
#include "database/compress_database.h"

#include "base/numbers.h"
#include "database/open_database.h"
#include "database/read_only.h"
#include "database/records.h"
#include "database/rewrite_database.h"
#include "platform/host/io_error.h"

namespace qb {
namespace {

bool Rewrite(DatabaseSession& session, int16_t slot_count) {
  try {
    RewriteDatabase(session.database, slot_count);
    return true;
  } catch (const IoError&) {
    return false;
  }
}

}  // namespace

bool RequireOpenDatabase(const DatabaseSession& session, Prompter& prompter,
                         const std::string& what) {
  // The session must both name a database and hold its file open.
  if (session.HasDatabase() && session.database.file().is_open()) return true;
  prompter.MessageBox("You must have an open database to " + what + "." + kParagraphBreak +
                          "Please use the File -- Open a Database function to proceed.",
                      "No Open Database", Buttons::kOk, Icon::kNone);
  return false;
}

bool CompressDatabase(DatabaseSession& session, Prompter& prompter) {
  // The order matters: the read-only check is reached only with a database open, so a session
  // without one gets just the first message.
  if (!RequireOpenDatabase(session, prompter, "compress it") || RefuseReadOnly(session, prompter)) {
    return false;
  }
  prompter.SetMessage("Compressing database.  Please stand by...");
  prompter.ProcessPendingEvents();
  prompter.SetBusy(true);
  const bool rewritten = Rewrite(session, session.database.slot_count);
  prompter.SetBusy(false);
  if (!rewritten) {
    prompter.Bell();
    prompter.MessageBox("Error creating temporary database.  Probable disk full.", "", Buttons::kOk,
                        Icon::kExclamation);
    return false;
  }
  if (!OpenDatabase(session, prompter)) return false;
  // Set after the reopening, so the success text appears only when that worked too.
  prompter.SetMessage("Database " + session.database_name + " compressed O.K.");
  return true;
}

std::optional<int16_t> AcceptExpandedSize(const std::string& typed, int16_t slot_count,
                                          Prompter& prompter) {
  const double count = RoundHalfEven(ReadLeadingNumber(typed));
  // The range is tested while the count is still a double, so an answer like 1e9 is refused before
  // the cast could overflow. With 100 slots, "100.5" rounds to 100 and is refused, while "101.5"
  // gives 102.
  if (count > slot_count && count <= kMaxSlotCount) return static_cast<int16_t>(count);
  std::string text =
      "You entered an invalid number of diskettes.  The number must be greater than " +
      std::to_string(slot_count);
  // A slot count is an int16: the upper bound is named only when it was passed.
  if (count > kMaxSlotCount) text += " and not greater than " + std::to_string(kMaxSlotCount);
  prompter.Bell();
  prompter.MessageBox(text + ".", "", Buttons::kOk, Icon::kExclamation);
  return std::nullopt;
}

bool ExpandDatabase(DatabaseSession& session, Prompter& prompter,
                    const std::function<void()>& before_rewrite) {
  if (!RequireOpenDatabase(session, prompter, "expand it") || RefuseReadOnly(session, prompter)) {
    return false;
  }
  const std::string answer =
      prompter.InputBox("Enter the total number of diskettes the expanded database should hold:",
                        "Enter Expanded Database Size", "");
  if (answer.empty()) return false;
  const std::optional<int16_t> slots =
      AcceptExpandedSize(answer, session.database.slot_count, prompter);
  if (!slots) return false;
  // Called only once the size is accepted, so an empty or refused answer leaves the caller's own
  // state alone; the default empty function is skipped.
  if (before_rewrite) before_rewrite();
  prompter.SetBusy(true);
  const bool rewritten = Rewrite(session, *slots);
  prompter.SetBusy(false);
  if (!rewritten) {
    prompter.Bell();
    prompter.MessageBox("Error creating expanded database.  Probable disk full.", "", Buttons::kOk,
                        Icon::kExclamation);
  } else {
    prompter.SetMessage("Database " + session.database_name + " expanded O.K.");
  }
  // Reopened either way, as the window shows the figures afresh; a failed rewrite left the
  // file as it was.
  const bool opened = OpenDatabase(session, prompter);
  // A good rewrite that cannot be reopened still counts as failure, and so does a failed rewrite
  // whose old file reopens.
  return rewritten && opened;
}

}  // namespace qb
