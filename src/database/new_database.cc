/*
 * Checks what the user typed for a new database and then creates it. The two Accept functions turn
 * the typed name and disk count into usable values, or report the problem and return nothing;
 * WriteNewDatabase takes those values, settles any clash with an existing file and calls
 * CreateDatabase. The session is only read: the new database is not opened here.
 */
#include "database/new_database.h"

#include "base/cp437.h"
#include "base/numbers.h"
#include "base/text.h"
#include "database/create_database.h"
#include "database/name_check.h"
#include "platform/host/binary_file.h"
#include "platform/host/dos_names.h"

namespace qb {

std::optional<std::string> AcceptDatabaseName(const std::string& typed, Prompter& prompter) {
  const std::string name = ToUpper(typed);
  // NameCheck is true for a bad name, an empty one included, and refuses a dot, so the extension
  // is not to be typed.
  if (name.size() > 8 || NameCheck(name)) {
    prompter.Bell();
    prompter.MessageBox(
        name + " is an invalid database (file) name." + kParagraphBreak + "Please try again.", "",
        Buttons::kOk, Icon::kExclamation);
    return std::nullopt;
  }
  return name + ".QBW";
}

std::optional<int16_t> AcceptDiskCount(const std::string& typed, Prompter& prompter) {
  // Rounding comes before the range check, so 0.5 becomes 0 and is refused, while 32767.4 becomes
  // 32767 and passes. The check keeps the cast below within 16 bits.
  const double count = RoundHalfEven(ReadLeadingNumber(typed));
  if (count < 1 || count > 32767) {
    prompter.Bell();
    prompter.MessageBox("You entered an invalid number of diskettes.", "", Buttons::kOk,
                        Icon::kExclamation);
    return std::nullopt;
  }
  return static_cast<int16_t>(count);
}

bool WriteNewDatabase(DatabaseSession& session, Prompter& prompter, const std::string& file_name,
                      int16_t slot_count) {
  const std::string& directory = session.make_directory;
  // An existing database (in any case of its name) is not written over unasked.
  const std::string existing = FindDosName(directory + "/" + file_name);
  std::string target = file_name;
  // Replacing the open database would leave the program writing to a file without a name.
  if (session.database.file().is_open() && SameFile(existing, session.database.file().path())) {
    prompter.Bell();
    prompter.MessageBox("Database " + file_name +
                            " is the open database.  Open another database before making a new "
                            "one in its place.",
                        "", Buttons::kOk, Icon::kExclamation);
    prompter.SetMessage("Make a Database function cancelled.");
    return false;
  }
  if (FileExists(existing)) {
    prompter.Bell();
    const Answer answer = prompter.MessageBox(
        "A file named " + file_name + " already exists in " + Utf8ToCp437(directory) + "/." +
            kParagraphBreak + "Do you want to replace it with a new, empty database?",
        "Replace " + file_name + "?", Buttons::kYesNoFocusNo, Icon::kQuestion);
    // Any answer but Yes cancels, before anything has been written.
    if (answer != Answer::kYes) {
      prompter.SetMessage("Make a Database function cancelled.");
      return false;
    }
    // The file's name as it stands on the host, whose case may differ, is used so that this very
    // file is replaced and no second one appears beside it.
    target = existing.substr(existing.rfind('/') + 1);
  }
  if (!CreateDatabase(directory, slot_count, target, prompter)) {
    prompter.Bell();
    prompter.MessageBox("Error creating new database.  Probable disk full.", "", Buttons::kOk,
                        Icon::kExclamation);
    return false;
  }
  prompter.MessageBox("New database " + file_name + " created O.K.", "", Buttons::kOk,
                      Icon::kInformation);
  return true;
}

}  // namespace qb
