#include "app/utility_commands.h"

#include <cstdio>
#include <functional>

#include "app/shell_errors.h"
#include "base/cp437.h"
#include "base/text.h"
#include "database/compress_database.h"
#include "database/database_session.h"
#include "database/open_database.h"
#include "database/sort_disks.h"
#include "prompt/agreeing_prompter.h"

namespace qb {
namespace {

// The texts the window would show, as lines of UTF-8: message boxes to standard error (they
// are the refusals and failures), MESSAGE kept for the success line.
class ShellPrompter : public AgreeingPrompter {
 public:
  using AgreeingPrompter::AgreeingPrompter;

  Answer MessageBox(const std::string& text, const std::string&, Buttons, Icon) override {
    shell::Fail(Lines(text));
    return Answer::kOk;
  }

  // CP437 text with CR LF breaks as UTF-8 lines.
  static std::string Lines(const std::string& text) {
    std::string out;
    for (const char c : Cp437ToUtf8(text)) {
      if (c != '\r') out += c;
    }
    return out;
  }
};

// Opens the database for the command and runs it; the success text goes to standard output.
int Run(const std::string& path, const std::string& typed,
        const std::function<bool(DatabaseSession&, Prompter&)>& command) {
  DatabaseSession session;
  session.database_path = path;
  const size_t slash = path.rfind('/');
  session.database_directory = slash == std::string::npos ? "." : path.substr(0, slash);
  session.database_name =
      ToUpper(Utf8ToCp437(slash == std::string::npos ? path : path.substr(slash + 1)));
  switch (ReadDatabase(path, BinaryFile::Mode::kReadWrite, session.database)) {
    case ReadOutcome::kOpened:
      break;
    case ReadOutcome::kEarlierFormat:
      return shell::Fail("It appears that this database is from an earlier version of Quillbox.");
    case ReadOutcome::kUnreadable:
      return shell::Fail(shell::ReadError(path));
  }
  ShellPrompter prompter(typed);
  if (!command(session, prompter)) return 1;
  std::fputs((ShellPrompter::Lines(prompter.Message()) + "\n").c_str(), stdout);
  return 0;
}

}  // namespace

int CompressCommand(const std::string& database_path) {
  return Run(database_path, "", [](DatabaseSession& session, Prompter& prompter) {
    return CompressDatabase(session, prompter);
  });
}

int ExpandCommand(const std::string& database_path, const std::string& slots) {
  return Run(database_path, slots, [](DatabaseSession& session, Prompter& prompter) {
    return ExpandDatabase(session, prompter);
  });
}

int SortCommand(const std::string& database_path, SortKey key) {
  return Run(database_path, "", [key](DatabaseSession& session, Prompter& prompter) {
    return SortDisks(session, prompter, key);
  });
}

}  // namespace qb
