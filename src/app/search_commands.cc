/*
 * Runs a search or a hunt for duplicates from the shell and prints the result. Each command opens
 * the database read-only into its own session, lets the search leave its display order there and
 * its filter in a SearchState, then passes both to Print, which lists names, disks or files. The
 * listing is built whole in memory before it is written, so a read error leaves standard output
 * empty.
 */
#include "app/search_commands.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "app/shell_errors.h"
#include "base/cp437.h"
#include "base/text.h"
#include "database/disk_block.h"
#include "database/list_lines.h"
#include "database/open_database.h"
#include "platform/host/io_error.h"
#include "prompt/agreeing_prompter.h"
#include "session/session.h"

namespace qb {
namespace {

using shell::Fail;
using shell::ReadError;

bool Open(const std::string& path, Session& session, int& status) {
  session.database_path = path;
  return shell::OpenReadOnly(path, session.database, status);
}

// The lines of the listing for the display order the search left (IoError when a disk's
// block or comment cannot be read).
std::string Listing(const Database& db, const ResultsFilter& filter, SearchListing listing) {
  std::string out;
  for (int i = 0; i < db.display_count; ++i) {
    const int slot = db.display_order[i];
    const DiskRecord& record = db.disk(slot);
    if (listing == SearchListing::kDisks) {
      out += Cp437ToUtf8(DiskListLine(record)) + "\n";
      continue;
    }
    // A disk without file records has nothing to list, so its block is not loaded.
    if (record.file_record_count == 0) continue;
    const LoadedDisk disk = LoadDisk(db, slot);
    const std::string disk_name = Cp437ToUtf8(TrimRight(record.disk_name.view()));
    for (size_t j = 0; j < disk.files.size(); ++j) {
      const FileRecord& file = disk.files[j];
      const std::optional<std::string> line = FileListEntry(db, file, filter);
      // A file with no entry under the filter is skipped, but j still counts it, because the
      // directory lookup below goes by the file's position on the whole disk.
      if (!line) continue;
      const DirectoryHeader& directory =
          disk.directories[disk.DirectoryIndexOf(static_cast<int>(j))];
      out += disk_name + "\t" + Cp437ToUtf8(*line) + "\t" + Cp437ToUtf8(TrimRight(directory.path)) +
             "\t" + DateTimeBoxText(file) + "\t" +
             Cp437ToUtf8(ReadComment(db, file.comment_position)) + "\n";
    }
  }
  return out;
}

int Print(const std::string& path, const Session& session, const SearchState& state,
          const SearchOutcome& outcome, SearchListing listing) {
  // Checked before anything is printed: a listing that lacks the unreadable disks would look
  // complete.
  if (outcome.unreadable_disks > 0) return Fail(ReadError(path));
  std::string out;
  if (listing == SearchListing::kNames) {
    // Names come from the filter, not the display order, so no disk block is read for them.
    for (const std::string& name : state.filter.duplicate_names) {
      out += Cp437ToUtf8(TrimRight(name)) + "\n";
    }
  } else {
    try {
      out = Listing(session.database, state.filter, listing);
    } catch (const IoError&) {
      return Fail(ReadError(path));
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

// The argument as an input box would return it: ASCII as typed (Escape and carriage return
// included, which cancel the search), anything else as its CP437 byte or '?'.
std::string BoxAnswer(const std::string& text) {
  std::string answer;
  for (size_t i = 0; i < text.size();) {
    // Steps over continuation bytes so that a character is converted whole: é is C3 A9, so end
    // lands two bytes on and the single byte 82 (hex) is added.
    size_t end = i + 1;
    while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      answer += text[i];
    } else {
      answer += Utf8ToCp437(std::string_view(text).substr(i, end - i));
    }
    i = end;
  }
  return answer;
}

}  // namespace

int SearchCommand(const std::string& database_path, Search search, const std::string& text,
                  SearchListing listing) {
  Session session;
  int status = 0;
  if (!Open(database_path, session, status)) return status;
  AgreeingPrompter prompter;
  // Filled by the search and read again by Print, whose file listing needs the same filter.
  SearchState state;
  const SearchOutcome outcome = SearchFor(search, BoxAnswer(text), session, prompter, state);
  return Print(database_path, session, state, outcome, listing);
}

int DuplicatesCommand(const std::string& database_path, SearchListing listing, bool all) {
  Session session;
  int status = 0;
  if (!Open(database_path, session, status)) return status;
  AgreeingPrompter prompter;
  SearchState state;
  // The outcome carries both the limit flag reported below and the count of unreadable disks that
  // Print checks.
  const DuplicatesOutcome outcome =
      FindDuplicates(session, prompter, state, all ? kNoPairLimit : kDuplicatePairLimit);
  // Written first: the limit holds whatever the listing then does.
  if (outcome.limited) std::fputs("Only the first 100 duplicate files can be listed.\n", stderr);
  return Print(database_path, session, state, outcome, listing);
}

}  // namespace qb
