/*
 * Turns a failure into one line on standard error with status 1, and maps each outcome of
 * ReadDatabase to such a line for the read-only open.
 */
#include "app/shell_errors.h"

#include <cstdio>

#include "database/open_database.h"

namespace qb::shell {

int Fail(const std::string& message) {
  std::fputs((message + "\n").c_str(), stderr);
  return 1;
}

std::string ReadError(const std::string& path) {
  return "Error opening or reading database " + path + ".";
}

// `status` is left untouched on success, so it means something only after false.
bool OpenReadOnly(const std::string& path, Database& database, int& status) {
  switch (ReadDatabase(path, BinaryFile::Mode::kReadOnly, database)) {
    case ReadOutcome::kOpened:
      return true;
    case ReadOutcome::kEarlierFormat:
      status = Fail("It appears that this database is from an earlier version of Quillbox.");
      return false;
    case ReadOutcome::kUnreadable:
      break;
  }
  status = Fail(ReadError(path));
  return false;
}

}  // namespace qb::shell
