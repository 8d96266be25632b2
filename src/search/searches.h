// The Search menu as logic: the file-name, comment and disk-name searches, Duplicate Files and
// Cancel Search Results. A search narrows the open database's display order to the disks that
// hold a match and leaves a results filter behind for the File List (results_filter.h). The
// operations talk only through the prompter; the window redraws its lists afterwards.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "prompt/prompter.h"
#include "search/results_filter.h"
#include "session/session.h"

namespace qb {

// What the searches keep between runs, beside the display order in the database.
struct SearchState {
  // The last Diskname box answer, upper-cased: also the text every search box opens with.
  std::string disk_name_argument;
  ResultsFilter filter;
  // The window's own step, run where a search's work begins: its File List emptied, so that a
  // long search does not show the list of before. Unset outside a window.
  std::function<void()> empty_file_list;
};

enum class Search { kFileName, kComment, kDiskName };

// How a search ended, for the window: when `ran`, it refreshes the Disk List from the display
// order (which empties the File List) and, when `focus_disk_list`, gives the Disk List the
// focus. A cancelled input box gives ran == false and nothing else changes.
struct SearchOutcome {
  bool ran = false;
  bool focus_disk_list = false;
  // Disks whose block or comments could not be read: each counts as holding no match.
  int unreadable_disks = 0;
};

// The whole menu command: the input box (pre-filled with the disk-name argument), then the
// search.
SearchOutcome RunSearch(Search search, Session& session, Prompter& prompter, SearchState& state);

// The search from the input step's answer on: `answer` as the input box returned it (the
// shell commands pass their argument here). Upper-cased and stored as the search's argument,
// also when it then ends the search (empty, or beginning with Escape or carriage return).
SearchOutcome SearchFor(Search search, const std::string& answer, Session& session,
                        Prompter& prompter, SearchState& state);

// Back to normal mode: the filter off, the display order the whole in-use order, and the
// message that says so. The window then refreshes the Disk List.
void CancelSearchResults(Session& session, Prompter& prompter, SearchState& state);

// The window's limit on recorded pairs; the shell may lift it with kNoPairLimit.
inline constexpr int kDuplicatePairLimit = 100;
inline constexpr int kNoPairLimit = -1;

// Duplicate Files: every entry of the database sorted by name and slot, each pair of equal
// neighbours recorded in the duplicate-name list (the filter's), their disks put into the
// display order without repeats. At `pair_limit` pairs the scan stops with the bell and the
// limit text; `limited` tells the caller that it did.
struct DuplicatesOutcome : SearchOutcome {
  bool limited = false;
};
DuplicatesOutcome FindDuplicates(Session& session, Prompter& prompter, SearchState& state,
                                 int pair_limit = kDuplicatePairLimit);

// The decimal text of a slot number in the working list: left-aligned and blank-filled to
// five characters. Blanks sort before digits, so the order among equal names is the one a
// four-character field gives wherever four suffice (slot 7 is "7    ", 10 sorts before it).
std::string SlotText(int slot);

}  // namespace qb
