/*
 * Runs the disk-name, filename, comment and duplicate searches, whose result is a new display
 * order of disk slots plus a filter for the files shown on each. RunSearch asks for the argument
 * and hands it to SearchFor, which scans the in-use order by disk name or block by block.
 * FindDuplicates instead gathers the readable names into sort keys, sorts them and compares
 * neighbours. The searches leave the in-use order unchanged, and CancelSearchResults copies it
 * back into the display order. SearchState carries the filter and the arguments from one call to
 * the next.
 */
#include "search/searches.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "base/text.h"
#include "platform/host/io_error.h"
#include "prompt/busy_pointer.h"
#include "search/block_reader.h"

namespace qb {
namespace {

constexpr char kResultsShown[] =
    "The Disk List window will show ONLY the results of your search.  Use the Search -- Cancel "
    "Search Results function to return to normal operation.";
constexpr char kResultsNowShown[] =
    "The Disk List window will now show ONLY the results of your search.  Use the Search -- "
    "Cancel Search Results function to return to normal operation.";
constexpr char kDuplicatesShown[] =
    "Duplicate Files search results are now listed in the Disk List window.  Use the Search -- "
    "Cancel Search Results function to return to normal operation.";
constexpr char kPairLimitText[] = "Only the first 100 duplicate files can be listed.";

struct SearchDesign {
  const char* prompt;
  const char* title;
};

void EmptyFileList(const SearchState& state) {
  if (state.empty_file_list) state.empty_file_list();
}

SearchDesign DesignOf(Search search) {
  switch (search) {
    case Search::kFileName:
      return {"Enter filename (or fragment thereof) to search for:", "FILENAME Search Argument"};
    case Search::kComment:
      return {"Enter comment (or fragment thereof) to search for:", "COMMENT Search Argument"};
    case Search::kDiskName:
      break;
  }
  return {"Enter diskname (or fragment thereof) to search for:", "DISKNAME Search Argument"};
}

std::string& ArgumentOf(Search search, SearchState& state) {
  switch (search) {
    case Search::kFileName:
      return state.filter.file_name_argument;
    case Search::kComment:
      return state.filter.comment_argument;
    case Search::kDiskName:
      break;
  }
  return state.disk_name_argument;
}

// A count as the message texts write it: one leading blank, or the minus sign.
std::string CountText(int64_t count) {
  return count < 0 ? std::to_string(count) : " " + std::to_string(count);
}

// The display order becomes `slots` (the searches replace it whole).
void SetDisplayOrder(Database& database, std::vector<int16_t> slots) {
  // The order and its count change together. The count is 16 bits wide, so the list must not
  // exceed 32767 slots.
  database.display_order = std::move(slots);
  database.display_count = static_cast<int16_t>(database.display_order.size());
}

// Whether `argument` (upper case) occurs in `text` upper-cased, without copying the text.
bool ContainsUpperCased(std::string_view text, std::string_view argument) {
  // Only a to z change, by 32: 'q' (113) becomes 'Q' (81). Other bytes are compared as they are.
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return std::search(text.begin(), text.end(), argument.begin(), argument.end(),
                     [&](char t, char a) { return upper(t) == a; }) != text.end();
}

// Whether one entry of a disk matches the file-name or comment search.
bool EntryMatches(Search search, BlockReader& reader, const BlockReader::Entry& entry,
                  std::string_view argument) {
  if (search == Search::kFileName) return entry.name.find(argument) != std::string::npos;
  if (entry.comment_position <= 0) return false;
  return ContainsUpperCased(reader.Comment(entry.comment_position), argument);
}

// The disks of the in-use order with at least one matching entry, in that order; a disk stops
// being read at its first match.
std::vector<int16_t> ScanBlocks(Search search, const Database& database, std::string_view argument,
                                int& unreadable) {
  std::vector<int16_t> found;
  BlockReader reader(database);
  for (const int16_t slot : database.in_use_order) {
    if (database.disk(slot).file_record_count == 0) continue;
    try {
      for (const BlockReader::Entry& entry : reader.Entries(slot)) {
        if (EntryMatches(search, reader, entry, argument)) {
          // The break ends the reads, so a disk is either found or counted as unreadable, not
          // both. Damage met before the first match drops the disk even if a later entry would
          // match.
          found.push_back(slot);
          break;
        }
      }
    } catch (const IoError&) {
      ++unreadable;  // a damaged block or comment: this disk holds no match
    }
  }
  return found;
}

std::vector<int16_t> MatchDiskNames(const Database& database, std::string_view argument) {
  std::vector<int16_t> found;
  for (const int16_t slot : database.in_use_order) {
    // Trailing blanks are cut so that padding cannot match a blank in the argument; the name is
    // otherwise compared as stored, against an upper-cased argument.
    if (TrimRight(database.disk(slot).disk_name.view()).find(argument) != std::string::npos) {
      found.push_back(slot);
    }
  }
  return found;
}

}  // namespace

// Padded on the right, these texts do not sort by number: 10 comes before 2.
std::string SlotText(int slot) {
  return PadRight(std::to_string(slot), 5);
}

SearchOutcome RunSearch(Search search, Session& session, Prompter& prompter, SearchState& state) {
  const SearchDesign design = DesignOf(search);
  const std::string answer =
      prompter.InputBox(design.prompt, design.title, state.disk_name_argument);
  return SearchFor(search, answer, session, prompter, state);
}

SearchOutcome SearchFor(Search search, const std::string& answer, Session& session,
                        Prompter& prompter, SearchState& state) {
  std::string& argument = ArgumentOf(search, state);
  // Stored before the test, so an answer that stops the search still replaces the last argument,
  // while the filter kind and the display order stay as they were.
  argument = ToUpper(answer);
  if (argument.empty() || argument[0] == '\x1b' || argument[0] == '\r') return {};

  Database& database = session.database;
  SearchOutcome outcome;
  outcome.ran = true;
  if (search == Search::kDiskName) {
    // A disk-name search narrows the disks alone, so the files of a found disk are shown in full.
    state.filter.kind = ResultsFilter::Kind::kNone;
    {
      BusyPointer busy(prompter);
      SetDisplayOrder(database, {});
      EmptyFileList(state);
      SetDisplayOrder(database, MatchDiskNames(database, argument));
      prompter.SetMessage(kResultsNowShown);
    }
    return outcome;
  }

  const bool by_name = search == Search::kFileName;
  state.filter.kind = by_name ? ResultsFilter::Kind::kFileName : ResultsFilter::Kind::kComment;
  prompter.SetMessage("Now searching" + CountText(database.total_file_records) +
                      (by_name ? " filenames for your search argument = "
                               : " files for comments matching your search argument = ") +
                      argument + ".");
  prompter.ProcessPendingEvents();
  {
    BusyPointer busy(prompter);
    EmptyFileList(state);
    SetDisplayOrder(database, {});
    SetDisplayOrder(database, ScanBlocks(search, database, argument, outcome.unreadable_disks));
    if (!by_name) prompter.SetMessage(kResultsNowShown);
  }
  if (by_name) prompter.SetMessage(kResultsShown);
  outcome.focus_disk_list = true;
  return outcome;
}

void CancelSearchResults(Session& session, Prompter& prompter, SearchState& state) {
  state.filter.Clear();
  prompter.SetMessage("Search Results mode canceled.  Quillbox is now in normal mode.");
  Database& database = session.database;
  // SetDisplayOrder takes its list by value, so this copies the in-use order and leaves it intact.
  SetDisplayOrder(database, database.in_use_order);
}

namespace {

// One working-list text as a sort key: the 12 name bytes in the order they compare, then the
// rank of the slot text among all slot texts, so that sorting keys sorts the texts.
struct WorkingText {
  uint64_t head;  // name bytes 1-8
  uint64_t tail;  // name bytes 9-12, then the slot rank

  bool SameName(const WorkingText& other) const {
    // The shift drops the slot rank, so equal names match across disks.
    return head == other.head && (tail >> 32) == (other.tail >> 32);
  }
  friend bool operator<(const WorkingText& a, const WorkingText& b) {
    return a.head != b.head ? a.head < b.head : a.tail < b.tail;
  }
};

WorkingText MakeWorkingText(std::string_view stored_name, uint32_t slot_rank) {
  const auto* name = reinterpret_cast<const unsigned char*>(stored_name.data());
  uint64_t head = 0;
  for (int i = 0; i < 8; ++i) head = head << 8 | name[i];
  uint64_t tail = 0;
  for (int i = 8; i < kFileNameWidth; ++i) tail = tail << 8 | name[i];
  return {head, tail << 32 | slot_rank};
}

std::string NameOf(const WorkingText& text) {
  std::string name(kFileNameWidth, ' ');
  // Undoes MakeWorkingText: the shift runs from 56 for the first byte down to 0 for the eighth,
  // and for the tail from 56 to 32, which stops short of the rank.
  for (int i = 0; i < 8; ++i) name[i] = static_cast<char>(text.head >> (56 - 8 * i));
  for (int i = 0; i < 4; ++i) name[8 + i] = static_cast<char>(text.tail >> (56 - 8 * i));
  return name;
}

// Slots 0..slot_count ordered by their slot texts: rank[slot] and its inverse.
struct SlotRanks {
  std::vector<uint32_t> rank;
  std::vector<int16_t> slot_at;
};

// Sorts the slot numbers by their texts, then inverts the result. For 12 slots the order is 0, 1,
// 10, 11, 12, 2, 3 and so on, so slot 10 has rank 2 and slot 2 has rank 5. The entry for 0 lets a
// slot number index the tables directly; a count below 0 is treated as 0.
SlotRanks RankSlotTexts(int slot_count) {
  SlotRanks ranks;
  ranks.slot_at.resize(std::max(slot_count, 0) + 1);
  std::iota(ranks.slot_at.begin(), ranks.slot_at.end(), int16_t{0});
  std::vector<std::string> texts(ranks.slot_at.size());
  for (size_t s = 0; s < texts.size(); ++s) texts[s] = SlotText(static_cast<int>(s));
  std::sort(ranks.slot_at.begin(), ranks.slot_at.end(),
            [&](int16_t a, int16_t b) { return texts[a] < texts[b]; });
  ranks.rank.resize(ranks.slot_at.size());
  for (size_t r = 0; r < ranks.slot_at.size(); ++r) {
    ranks.rank[ranks.slot_at[r]] = static_cast<uint32_t>(r);
  }
  return ranks;
}

}  // namespace

DuplicatesOutcome FindDuplicates(Session& session, Prompter& prompter, SearchState& state,
                                 int pair_limit) {
  Database& database = session.database;
  DuplicatesOutcome outcome;
  outcome.ran = true;
  outcome.focus_disk_list = true;
  prompter.SetMessage("Reading all filename data for duplicate filename search...");
  prompter.ProcessPendingEvents();
  {
    BusyPointer busy(prompter);
    SetDisplayOrder(database, {});
    state.filter.kind = ResultsFilter::Kind::kDuplicates;
    state.filter.duplicate_names.clear();
    EmptyFileList(state);

    // Room for every record the file can hold, never more than the records the disks count.
    const SlotRanks ranks = RankSlotTexts(database.slot_count);
    std::vector<WorkingText> working;
    const int64_t length = database.file().is_open() ? database.file().Length() : 0;
    working.reserve(static_cast<size_t>(
        std::clamp<int64_t>(database.total_file_records, 0, length / kFileRecordSize)));
    BlockReader reader(database);
    for (const int16_t slot : database.in_use_order) {
      if (database.disk(slot).file_record_count == 0) continue;
      try {
        for (const BlockReader::Entry& entry : reader.Entries(slot)) {
          // Entries has refused a slot outside 1 to slot_count by now, so the rank lookup stays in
          // range. It also checks the whole block before returning, so an unreadable disk adds no
          // names.
          working.push_back(MakeWorkingText(entry.name, ranks.rank[slot]));
        }
      } catch (const IoError&) {
        ++outcome.unreadable_disks;
      }
    }

    prompter.SetMessage("Sorting filename data...");
    prompter.ProcessPendingEvents();
    std::sort(working.begin(), working.end());

    prompter.SetMessage("Searching for duplicate filenames...");
    prompter.ProcessPendingEvents();
    std::vector<int16_t> order;
    std::vector<bool> listed(ranks.slot_at.size(), false);
    auto list = [&](const WorkingText& text) {
      // The low half of tail is the rank, which slot_at turns back into the slot. `listed` holds a
      // disk with several duplicates to one place, that of its first pair.
      const int16_t slot = ranks.slot_at[text.tail & 0xFFFFFFFF];
      if (!listed[slot]) {
        listed[slot] = true;
        order.push_back(slot);
      }
    };
    int pairs = 0;
    // Written as i + 1 < size() so that an empty list does not wrap below zero. Neighbours are
    // compared, so a name found three times makes two pairs, and two entries on the same disk also
    // make one.
    for (size_t i = 0; i + 1 < working.size(); ++i) {
      if (!working[i].SameName(working[i + 1])) continue;
      // Tested only once a further pair turns up: with a limit of 100, exactly 100 pairs end
      // normally and the 101st sets `limited`. A negative limit means none.
      if (pair_limit >= 0 && pairs == pair_limit) {
        prompter.Bell();
        prompter.SetMessage(kPairLimitText);
        outcome.limited = true;
        break;
      }
      ++pairs;
      // Added in sorted order, which the binary search in FileListEntry depends on.
      state.filter.duplicate_names.push_back(NameOf(working[i]));
      list(working[i]);
      list(working[i + 1]);
    }
    SetDisplayOrder(database, std::move(order));
  }
  prompter.SetMessage(kDuplicatesShown);
  return outcome;
}

}  // namespace qb
