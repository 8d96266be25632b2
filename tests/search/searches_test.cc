/*
 * Drives the disk name, file name and comment searches and the duplicate finder over small built
 * databases. A search takes its argument from a scripted input box, reads the catalogue from the
 * file, and leaves its result in two places: the display order of the session's database and the
 * filter in the search state. Most tests check both, together with the messages. State carries
 * over from one search to the next within a test, so the order of the calls matters.
 */
#include "search/searches.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;
using testing::Bytes;
using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;
using testing::Prompt;
using testing::ScriptedPrompter;

// File name searches end with this text, while comment and disk name searches end with kNowShown,
// which differs by one word.
constexpr char kShown[] =
    "The Disk List window will show ONLY the results of your search.  Use the Search -- Cancel "
    "Search Results function to return to normal operation.";
constexpr char kNowShown[] =
    "The Disk List window will now show ONLY the results of your search.  Use the Search -- "
    "Cancel Search Results function to return to normal operation.";
constexpr char kDuplicatesShown[] =
    "Duplicate Files search results are now listed in the Disk List window.  Use the Search -- "
    "Cancel Search Results function to return to normal operation.";
constexpr char kReading[] = "Reading all filename data for duplicate filename search...";
constexpr char kSorting[] = "Sorting filename data...";
constexpr char kSearching[] = "Searching for duplicate filenames...";
constexpr char kLimit[] = "Only the first 100 duplicate files can be listed.";

// Seven entries; slot 3 deleted, slot 4 without files, slot 6 without comments.
std::vector<FixtureDisk> CatalogueDisks() {
  // A disk's place in this list is its slot number, counted from 1, and the expected orders below
  // are made of these numbers. Changing a name or comment here affects the cases of several tests.
  return {
      {"GAMES",
       360,
       {{"\\", {{"A.EXE"}, {"B.TXT", 0, 0, "first note"}}}, {"\\G\\", {{"README.TXT"}}}}},
      {"BACKUP 01", 10, {{"\\", {{"readme.txt"}, {"TAX.DOC", 0, 0, "Tax 1991  "}}}}},
      {testing::kDeleted},
      {"EMPTY", 1},
      {"LONGNAMEFIL", 5, {{"\\", {{"ABCDEFGH.TXT"}, {"README.TXT", 0, 0, "tax NOTE"}}}}},
      {"PLAIN", 7, {{"\\", {{"X Y"}, {"Z"}}}}},
  };
}

// Members are initialized in the order of declaration: path_ is made from dir_, so dir_ has to
// stay above it.
class SearchTest : public ::testing::Test {
 protected:
  // Writes to the same path on each call, so a test can open one database after another in the
  // same session. A failed ASSERT leaves only this helper, not the calling test.
  void Open(const std::string& bytes) {
    testing::WriteFileBytes(path_, bytes);
    session_.database_path = path_;
    ASSERT_EQ(ReadDatabase(path_, BinaryFile::Mode::kReadOnly, session_.database),
              ReadOutcome::kOpened);
  }
  // The count is kept apart from the list itself, so each reading of the order also checks that
  // the two agree.
  std::vector<int> DisplayOrder() const {
    const Database& db = session_.database;
    EXPECT_EQ(db.display_count, static_cast<int>(db.display_order.size()));
    return {db.display_order.begin(), db.display_order.end()};
  }
  // The answer must be scripted before the search runs, because the search asks for it at once.
  SearchOutcome Run(Search search, const std::string& typed) {
    prompter_.Typing(typed);
    return RunSearch(search, session_, prompter_, state_);
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("SEARCH.QBW");
  Session session_;
  ScriptedPrompter prompter_;
  SearchState state_;
};

TEST_F(SearchTest, InputBoxesShowTheirTextsAndTheDiskNameArgument) {
  Open(BuildDatabase(8, CatalogueDisks()));
  struct Case {
    Search search;
    std::string typed;
    std::string prompt;
    std::string title;
    std::string default_text;  // the disk-name argument before this box
  };
  // The cases run in order on one state. Each box, whatever its search, opens with the last disk
  // name argument: BACKUP after the first case, upper-cased from what was typed, and nothing once
  // the fourth has stored an empty one.
  const std::vector<Case> cases = {
      {Search::kDiskName, "backup",
       "Enter diskname (or fragment thereof) to search for:", "DISKNAME Search Argument", ""},
      {Search::kFileName, "read",
       "Enter filename (or fragment thereof) to search for:", "FILENAME Search Argument", "BACKUP"},
      {Search::kComment, "tax",
       "Enter comment (or fragment thereof) to search for:", "COMMENT Search Argument", "BACKUP"},
      {Search::kDiskName, "",
       "Enter diskname (or fragment thereof) to search for:", "DISKNAME Search Argument", "BACKUP"},
      {Search::kFileName, "",
       "Enter filename (or fragment thereof) to search for:", "FILENAME Search Argument", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " " + c.typed);
    const size_t before = prompter_.prompts().size();
    Run(c.search, c.typed);
    ASSERT_EQ(prompter_.prompts().size(), before + 1);
    const Prompt& box = prompter_.prompts().back();
    EXPECT_EQ(box.kind, Prompt::kInputBox);
    EXPECT_EQ(box.text, c.prompt);
    EXPECT_EQ(box.title, c.title);
    EXPECT_EQ(box.default_text, c.default_text);
  }
  // The last file name box was left empty, which replaced READ; the comment argument was not asked
  // for again and stays.
  EXPECT_EQ(state_.filter.file_name_argument, "");
  EXPECT_EQ(state_.filter.comment_argument, "TAX");
}

TEST_F(SearchTest, ACancelledBoxStoresItsEmptyArgumentAndChangesNothingElse) {
  Open(BuildDatabase(8, CatalogueDisks()));
  ASSERT_TRUE(Run(Search::kFileName, "readme").ran);
  ASSERT_EQ(DisplayOrder(), (std::vector<int>{1, 5}));
  // A copy, so that messages added by the cancelled searches would show up as a difference.
  const std::vector<std::string> messages = prompter_.messages();
  // An empty answer, or one that begins with Escape or carriage return, cancels even if text
  // follows. The whole answer is still upper-cased and stored.
  const std::vector<std::pair<std::string, std::string>> answers = {
      {"", ""}, {"\x1b", "\x1b"}, {"\rread", "\rREAD"}, {"\x1bReadMe", "\x1bREADME"}};
  for (const auto& [answer, stored] : answers) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    // Set again on each pass, so the stored value can only come from this answer.
    state_.filter.file_name_argument = "README";
    const SearchOutcome outcome = Run(Search::kFileName, answer);
    EXPECT_FALSE(outcome.ran);
    EXPECT_EQ(state_.filter.file_name_argument, stored);
    EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kFileName);
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 5}));
    EXPECT_EQ(prompter_.messages(), messages);
  }
  EXPECT_FALSE(prompter_.busy());
}

// One search with the slots it should list, in display order.
struct BlockCase {
  Search search;
  std::string typed;
  std::vector<int> slots;
};

TEST_F(SearchTest, FileNameSearchComparesTheStoredTwelveCharacters) {
  Open(BuildDatabase(8, CatalogueDisks()));
  const std::vector<BlockCase> cases = {
      {Search::kFileName, "README", {1, 5}},  // a disk with two matches is listed once
      {Search::kFileName, "readme", {1, 5}},  // upper-cased; the lower-case member never matches
      {Search::kFileName, ".EXE", {1}},
      {Search::kFileName, " ", {1, 2, 5, 6}},  // every name shorter than 12
      {Search::kFileName, "ABCDEFGH.TXT", {5}},
      {Search::kFileName, "ABCDEFGH.TXT ", {}},  // longer than the field
      {Search::kFileName, "X Y", {6}},
      {Search::kFileName, "NOTHING", {}},
  };
  // The argument is compared with the padded 12-character field. That is why a single blank finds
  // each disk that has a shorter name, while ABCDEFGH.TXT with a blank added is 13 characters and
  // cannot match. EMPTY has no names, so it never appears.
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.typed);
    const SearchOutcome outcome = Run(c.search, c.typed);
    EXPECT_TRUE(outcome.ran);
    EXPECT_TRUE(outcome.focus_disk_list);
    EXPECT_EQ(DisplayOrder(), c.slots);
    EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kFileName);
    EXPECT_FALSE(prompter_.busy());
  }
}

TEST_F(SearchTest, CommentSearchIgnoresCaseAndSkipsEntriesWithoutComments) {
  Open(BuildDatabase(8, CatalogueDisks()));
  const std::vector<BlockCase> cases = {
      {Search::kComment, "tax", {2, 5}},  {Search::kComment, "NOTE", {1, 5}},
      {Search::kComment, " ", {1, 2, 5}},  // PLAIN's blank names are not looked at
      {Search::kComment, "1991  ", {2}},   // the search reads the comment untrimmed
      {Search::kComment, "README", {}},
  };
  // README finds nothing although two disks have a file of that name: only comments are read. The
  // "1991  " case matches the two blanks stored at the end of the comment, whereas the File List
  // filter compares without them.
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_TRUE(Run(c.search, c.typed).focus_disk_list);
    EXPECT_EQ(DisplayOrder(), c.slots);
    EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kComment);
  }
}

TEST_F(SearchTest, DiskNameSearchMatchesTheNameWithoutTrailingBlanks) {
  Open(BuildDatabase(8, CatalogueDisks()));
  const std::vector<BlockCase> cases = {
      {Search::kDiskName, "backup", {2}},
      {Search::kDiskName, "P 0", {2}},
      {Search::kDiskName, "E", {1, 4, 5}},
      {Search::kDiskName, "GAMES ", {}},  // the name's own trailing blanks are gone
      {Search::kDiskName, " ", {2}},
      {Search::kDiskName, "NULL", {}},  // free slots are not in use
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starts from another mode to show that a disk name search ends it: whole disks are listed, so
    // no filter on their files may remain.
    state_.filter.kind = ResultsFilter::Kind::kComment;
    const SearchOutcome outcome = Run(c.search, c.typed);
    EXPECT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.focus_disk_list);
    // "E" is in GAMES, EMPTY and LONGNAMEFIL, and a disk without files counts here. A blank
    // matches only inside BACKUP 01.
    EXPECT_EQ(DisplayOrder(), c.slots);
    EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kNone);
    EXPECT_EQ(prompter_.Message(), kNowShown);
  }
}

TEST_F(SearchTest, ProgressAndCompletionTextsGoToTheMessageBox) {
  Open(BuildDatabase(8, CatalogueDisks()));
  struct Case {
    Search search;
    std::string typed;
    std::vector<std::string> messages;
  };
  // The 9 is the sum over the disks in use: 3 in GAMES, 2 each in BACKUP 01, LONGNAMEFIL and
  // PLAIN, none in EMPTY. A disk name search reads no files and shows no progress text.
  const std::vector<Case> cases = {
      {Search::kFileName,
       "Read",
       {"Now searching 9 filenames for your search argument = READ.", kShown}},
      {Search::kComment,
       "tax",
       {"Now searching 9 files for comments matching your search argument = TAX.", kNowShown}},
      {Search::kFileName,
       "NONE",
       {"Now searching 9 filenames for your search argument = NONE.", kShown}},
      {Search::kDiskName, "x", {kNowShown}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new prompter for each case, so its messages hold that one search only.
    ScriptedPrompter prompter;
    prompter.Typing(c.typed);
    RunSearch(c.search, session_, prompter, state_);
    EXPECT_EQ(prompter.messages(), c.messages);
  }
}

// The window empties its File List where the work begins: after the progress text, under
// the hourglass; never for a cancelled box.
TEST_F(SearchTest, TheFileListIsEmptiedWhereTheWorkBegins) {
  Open(BuildDatabase(8, CatalogueDisks()));
  const struct {
    Search search;
    const char* typed;
    const char* message_then;  // MESSAGE when the File List is emptied
  } cases[] = {
      {Search::kFileName, "READ", "Now searching 9 filenames for your search argument = READ."},
      {Search::kComment, "TAX",
       "Now searching 9 files for comments matching your search argument = TAX."},
      {Search::kDiskName, "X", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptedPrompter prompter;
    std::vector<std::string> emptied;
    // The callback refers to locals of this pass, so it has to be replaced before another search
    // runs after they are gone. It records the message on display at the moment of the call, which
    // shows the order of the steps.
    state_.empty_file_list = [&] { emptied.push_back(prompter.Message()); };
    prompter.Typing("");
    RunSearch(c.search, session_, prompter, state_);
    EXPECT_TRUE(emptied.empty());
    prompter.Typing(c.typed);
    RunSearch(c.search, session_, prompter, state_);
    // Exactly one element: the list is emptied once for each search, and not by the cancelled one
    // before it.
    EXPECT_EQ(emptied, std::vector<std::string>{c.message_then});
  }
  ScriptedPrompter prompter;
  std::vector<std::string> emptied;
  state_.empty_file_list = [&] { emptied.push_back(prompter.Message()); };
  FindDuplicates(session_, prompter, state_);
  EXPECT_EQ(emptied,
            std::vector<std::string>{"Reading all filename data for duplicate filename search..."});
}

TEST_F(SearchTest, EachSearchStartsFromTheWholeInUseOrderAndCancelReturnsToIt) {
  Open(BuildDatabase(8, CatalogueDisks()));
  Run(Search::kDiskName, "BACKUP");
  ASSERT_EQ(DisplayOrder(), (std::vector<int>{2}));
  Run(Search::kFileName, "README");
  // Slots 1 and 5 were not in the previous result, {2}, so the search cannot have worked on the
  // narrowed list. The comment search below shows the same by bringing back slot 2.
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 5}));
  Run(Search::kComment, "TAX");
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{2, 5}));

  CancelSearchResults(session_, prompter_, state_);
  // Slot 3 is deleted, and 7 and 8 were never filled.
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kNone);
  EXPECT_EQ(prompter_.Message(), "Search Results mode canceled.  Quillbox is now in normal mode.");
  // The arguments outlive the mode: the next box opens with the disk name.
  Run(Search::kFileName, "");
  EXPECT_EQ(prompter_.prompts().back().default_text, "BACKUP");
}

TEST_F(SearchTest, WithoutADatabaseNothingIsReadAndTheListIsEmpty) {
  SetNoDatabase(session_);
  // Having no database is not a cancelled search: it runs to its end, reports 0 names and lists
  // nothing.
  EXPECT_TRUE(Run(Search::kFileName, "A").ran);
  EXPECT_EQ(DisplayOrder(), std::vector<int>{});
  EXPECT_EQ(prompter_.messages().front(),
            "Now searching 0 filenames for your search argument = A.");
  EXPECT_TRUE(Run(Search::kDiskName, "A").ran);
  EXPECT_EQ(DisplayOrder(), std::vector<int>{});
  EXPECT_TRUE(FindDuplicates(session_, prompter_, state_).ran);
  EXPECT_EQ(DisplayOrder(), std::vector<int>{});
  EXPECT_EQ(prompter_.Message(), kDuplicatesShown);
}

// Damage in one disk's block or comment ends that disk's reading; the next disk is searched.
TEST_F(SearchTest, ADamagedDiskHoldsNoMatchAndTheSearchGoesOn) {
  const std::string good = BuildDatabase(8, CatalogueDisks());
  // With 8 slots of 33 bytes after the first 10 bytes, the block begins at 274.
  const size_t block = 10 + 33 * 8;  // GAMES's block: its first directory header
  // The header is a 2-byte entry count and a 2-byte path length, then the path, here one
  // backslash, so the records begin at 279. Each takes 20 bytes with the comment position in its
  // last four; B.TXT's, the second record, is at 279 + 20 + 16 = 315.
  const size_t first_record = block + 4 + 1;
  struct Case {
    std::string what;
    size_t offset;  // of the field to patch
    int64_t value;
    bool wide;                 // int32, else int16
    std::vector<int> by_name;  // README found on these
    int name_unreadable;
    int duplicates_unreadable;
  };
  // README.TXT is in the second directory of GAMES, so damage to the first header keeps the reader
  // from reaching it and only slot 5 is left. A bad comment position leaves the names readable,
  // and neither the name search nor the duplicate finder counts the disk as unreadable.
  const std::vector<Case> damage = {
      {"entry count past the disk's records", block, 300, false, {5}, 1, 1},
      {"negative entry count", block, -2, false, {5}, 1, 1},
      {"path length past the field", block + 2, 200, false, {5}, 1, 1},
      // Names are read without their comments.
      {"comment position past the end", first_record + 20 + 16, 1 << 30, true, {1, 5}, 0, 0},
      {"comment position in the slots", first_record + 20 + 16, 12, true, {1, 5}, 0, 0},
  };
  for (const Case& c : damage) {
    SCOPED_TRACE(c.what);
    Bytes bytes;
    // Each case patches a new copy of the good file, so damage does not add up.
    bytes.Raw(good);
    // The width has to match the field, or the patch would also overwrite its neighbour or leave
    // half of the old value.
    if (c.wide) {
      bytes.PatchI32(c.offset, c.value);
    } else {
      bytes.PatchI16(c.offset, static_cast<int>(c.value));
    }
    Open(bytes.str());
    EXPECT_EQ(Run(Search::kFileName, "README").unreadable_disks, c.name_unreadable);
    EXPECT_EQ(DisplayOrder(), c.by_name);
    const SearchOutcome comments = Run(Search::kComment, "NOTE");
    // In all of the cases GAMES loses its "first note", while LONGNAMEFIL is still found.
    EXPECT_EQ(DisplayOrder(), (std::vector<int>{5}));
    EXPECT_EQ(comments.unreadable_disks, 1);
    EXPECT_EQ(FindDuplicates(session_, prompter_, state_).unreadable_disks,
              c.duplicates_unreadable);
  }
}

TEST_F(SearchTest, ACommentLengthPastTheFileEndsThatDiskOnly) {
  // The record is a 2-byte length and 8 characters, so the length's low byte is 10 from the end.
  // With 100 in place of 8 the comment would run past the file.
  std::string bytes = BuildDatabase(8, CatalogueDisks());
  // The last comment record ("tax NOTE", on LONGNAMEFIL) ends the file.
  bytes[bytes.size() - 10] = 100;
  Open(bytes);
  EXPECT_EQ(Run(Search::kComment, "NOTE").unreadable_disks, 1);
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1}));
}

// Two disks of 30,000 entries: more than one window of the file, comments far from their
// blocks (after both), so the searches read both inside and outside the window.
TEST_F(SearchTest, LargeCataloguesAreReadAcrossWindows) {
  // The disk number in each name keeps the two disks' names apart, so SHARED.TXT is the only
  // duplicate. Each disk has one needle, on its last numbered file, and a few other comments on
  // the way there.
  std::vector<FixtureDisk> disks;
  for (int d = 0; d < 2; ++d) {
    std::vector<FixtureFile> files;
    for (int i = 0; i < 30000; ++i) {
      files.emplace_back("D" + std::to_string(d) + "F" + std::to_string(i), 0, 0,
                         i == 29999 ? "the needle" : (i % 1000 == 0 ? "hay" : ""));
    }
    files.emplace_back("SHARED.TXT");
    disks.push_back({"BIG" + std::to_string(d), 1, {{"\\LONG\\PATH\\", files}}});
  }
  Open(BuildDatabase(2, disks));
  Run(Search::kComment, "NEEDLE");
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2}));
  Run(Search::kFileName, "D1F29999");
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{2}));
  // A search without a match has to read through every comment on both disks.
  Run(Search::kComment, "STRAW");
  EXPECT_EQ(DisplayOrder(), std::vector<int>{});
  FindDuplicates(session_, prompter_, state_);
  EXPECT_EQ(state_.filter.duplicate_names, std::vector<std::string>{"SHARED.TXT  "});
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2}));
}

// Pads to the 12 characters in which names are stored, since the finder returns them with their
// blanks.
std::vector<std::string> Names(std::vector<std::string> names) {
  for (std::string& n : names) n.resize(12, ' ');
  return names;
}

// Eleven slots, so that slot 10's text sorts before slot 2's.
std::vector<FixtureDisk> DuplicateDisks() {
  std::vector<FixtureDisk> disks = {
      {"ONE", 1, {{"\\", {{"README.TXT"}, {"B.COM"}}}, {"\\SUB\\", {{"README.TXT"}}}}},
      {"TWO", 2, {{"\\", {{"readme.txt"}, {"Z.TXT"}}}}},
  };
  for (int s = 3; s <= 9; ++s) disks.push_back({"D" + std::to_string(s), 0});
  disks.push_back({"TEN", 10, {{"\\", {{"Z.TXT"}, {"B.COM"}}}}});
  disks.push_back({"ELEVEN", 11, {{"\\", {{"B.COM"}, {"ONLY.ONE"}}}}});
  return disks;
}

TEST_F(SearchTest, DuplicatesPairSortedNeighboursAndListEachDiskOnce) {
  Open(BuildDatabase(12, DuplicateDisks()));
  // A mode left by an earlier search must be replaced by the duplicates mode.
  state_.filter.kind = ResultsFilter::Kind::kComment;
  const DuplicatesOutcome outcome = FindDuplicates(session_, prompter_, state_);
  EXPECT_TRUE(outcome.focus_disk_list);
  EXPECT_FALSE(outcome.limited);
  EXPECT_EQ(state_.filter.kind, ResultsFilter::Kind::kDuplicates);
  // B.COM three times makes two pairs; README.TXT twice on one disk is a pair; readme.txt is
  // another name.
  EXPECT_EQ(state_.filter.duplicate_names, Names({"B.COM", "B.COM", "README.TXT", "Z.TXT"}));
  // Sorted by name and then slot text, the pairs are slots 1 and 10, then 10 and 11 for B.COM, 1
  // and 1 for README.TXT, and 10 and 2 for Z.TXT. Taking each disk where it first turns up gives
  // 1, 10, 11, 2.
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 10, 11, 2}));
  EXPECT_EQ(prompter_.messages(),
            (std::vector<std::string>{kReading, kSorting, kSearching, kDuplicatesShown}));
  EXPECT_EQ(prompter_.bells(), 0);
  EXPECT_FALSE(prompter_.busy());
}

TEST_F(SearchTest, DuplicatesStopAtThePairLimitWithTheBell) {
  // 101 names, each twice: one more pair than the window lists.
  std::vector<FixtureFile> files;
  for (int n = 0; n < 101; ++n) {
    // Counting from 1000 gives all the numbers four digits, so the names sort in the order of n
    // and F1100.DAT is the last pair.
    const std::string name = "F" + std::to_string(1000 + n) + ".DAT";
    files.emplace_back(name);
    files.emplace_back(name);
  }
  // The 101st pair's name is on a disk of its own, which is then not listed.
  FixtureFile last = files.back();
  files.pop_back();
  Open(BuildDatabase(3, {{"MANY", 1, {{"\\", files}}}, {"LAST", 2, {{"\\", {last}}}}}));

  const DuplicatesOutcome limited = FindDuplicates(session_, prompter_, state_);
  EXPECT_TRUE(limited.limited);
  EXPECT_EQ(state_.filter.duplicate_names.size(), 100u);
  EXPECT_EQ(state_.filter.duplicate_names.back(), "F1099.DAT   ");
  // The pair beyond the limit is the only one that touches LAST, so that disk stays out along with
  // it.
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1}));
  EXPECT_EQ(prompter_.bells(), 1);
  EXPECT_EQ(prompter_.messages(),
            (std::vector<std::string>{kReading, kSorting, kSearching, kLimit, kDuplicatesShown}));

  ScriptedPrompter unlimited;
  // The same data without a limit gives all 101 pairs, both disks and no bell, so the cut above
  // came from the limit alone.
  EXPECT_FALSE(FindDuplicates(session_, unlimited, state_, kNoPairLimit).limited);
  EXPECT_EQ(state_.filter.duplicate_names.size(), 101u);
  EXPECT_EQ(DisplayOrder(), (std::vector<int>{1, 2}));
  EXPECT_EQ(unlimited.bells(), 0);
}

TEST_F(SearchTest, FewerThanTwoEntriesFindNoDuplicates) {
  for (const auto& disks : {std::vector<FixtureDisk>{{"EMPTY", 1}},
                            std::vector<FixtureDisk>{{"ONE", 1, {{"\\", {{"A.TXT"}}}}}}}) {
    Open(BuildDatabase(2, disks));
    // A name left from an earlier search must be cleared even when there is nothing to compare.
    state_.filter.duplicate_names = Names({"OLD.TXT"});
    FindDuplicates(session_, prompter_, state_);
    EXPECT_EQ(DisplayOrder(), std::vector<int>{});
    EXPECT_TRUE(state_.filter.duplicate_names.empty());
    EXPECT_EQ(prompter_.Message(), kDuplicatesShown);
  }
}

TEST(SlotTextTest, FiveColumnsKeepTheFourColumnOrder) {
  EXPECT_EQ(SlotText(7), "7    ");
  EXPECT_EQ(SlotText(32767), "32767");
  // Slots are left-aligned text, so the first character decides: "10   " comes before "7    ".
  // Where one number begins another, as with 1 and 10, the blank sorts below the digit and the
  // shorter comes first.
  EXPECT_LT(SlotText(10), SlotText(7));
  EXPECT_LT(SlotText(1), SlotText(10));
  EXPECT_LT(SlotText(10000), SlotText(9999));
}

}  // namespace
}  // namespace qb
