// The Search menu in the window: the narrowed Disk List, the filtered File List of a disk
// opened from it, and the way back to normal mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDisk;
using testing::FixtureFile;

// Message() is compared with these three texts as whole strings, so the double blanks after the
// full stops must match too.
constexpr char kShown[] =
    "The Disk List window will show ONLY the results of your search.  Use the Search -- Cancel "
    "Search Results function to return to normal operation.";
constexpr char kDuplicatesShown[] =
    "Duplicate Files search results are now listed in the Disk List window.  Use the Search -- "
    "Cancel Search Results function to return to normal operation.";
constexpr char kCanceled[] = "Search Results mode canceled.  Quillbox is now in normal mode.";

class SearchWindowTest : public testing::MainWindowTest {
 protected:
  // README.TXT is on GAMES, with a comment, and on TOOLS, without one; DOCS has no such file.
  // Searches for that name and for duplicates therefore both drop the middle disk.
  void StartWithDisks() {
    Start(testing::BuildDatabase(
        4,
        {FixtureDisk("GAMES", 360, {{"\\", {FixtureFile("A.EXE"), {"README.TXT", 0, 0, "notes"}}}}),
         FixtureDisk("DOCS", 12, {{"\\", {FixtureFile("X.DOC")}}}),
         FixtureDisk("TOOLS", 20, {{"\\", {FixtureFile("README.TXT"), FixtureFile("B.COM")}}})}));
  }
  // Cuts each line to five characters, so a shorter name keeps its padding: DOCS is expected as
  // "DOCS " with a trailing blank.
  std::vector<std::string> DiskNames() {
    std::vector<std::string> names;
    for (const std::string& line : ListLines("DISKLIST")) names.push_back(line.substr(0, 5));
    return names;
  }
  // The row counts within the list as it stands now, not within the database: row 1 is DOCS in
  // normal mode but TOOLS once a search has dropped DOCS. The clicked disk stays open afterwards.
  std::vector<std::string> FilesOf(int row) {
    ClickLine("DISKLIST", row);
    Settle();
    return ListLines("FILELIST");
  }
};

TEST_F(SearchWindowTest, FileNameSearchNarrowsTheListsUntilCancelled) {
  StartWithDisks();
  // Opens GAMES before the search, so that the empty File List and the open slot of 0 checked
  // below show that the search closed it.
  ASSERT_EQ(FilesOf(0).size(), 2u);
  Menu('S', 'F');
  Type("readme");
  Enter();
  Settle();
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"GAMES", "TOOLS"}));
  EXPECT_TRUE(ListLines("FILELIST").empty());
  EXPECT_EQ(window_->open_slot(), 0);
  EXPECT_EQ(Message(), kShown);
  EXPECT_TRUE(HasFocus("DISKLIST"));
  // A.EXE is filtered out of GAMES. The <C> marks the file with a comment; the TOOLS copy has
  // none, and its line ends in padding blanks instead.
  EXPECT_EQ(FilesOf(0), (std::vector<std::string>{"README.TXT   <C>"}));
  EXPECT_EQ(FilesOf(1), (std::vector<std::string>{"README.TXT  "}));

  Menu('S', 'L');
  Settle();
  EXPECT_EQ(Message(), kCanceled);
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"GAMES", "DOCS ", "TOOLS"}));
  EXPECT_EQ(FilesOf(0), (std::vector<std::string>{"A.EXE           ", "README.TXT   <C>"}));
}

TEST_F(SearchWindowTest, ACancelledBoxLeavesTheListsAndTheNextBoxOpensEmpty) {
  StartWithDisks();
  Menu('S', 'D');
  Type("doc");
  Enter();
  Settle();
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"DOCS "}));
  EXPECT_EQ(window_->search_state().disk_name_argument, "DOC");
  // Opened while the DOCS result is still showing. Escape keeps the narrowed list, yet the stored
  // argument "DOC" is emptied.
  Menu('S', 'D');
  Escape();
  Settle();
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"DOCS "}));
  EXPECT_EQ(window_->search_state().disk_name_argument, "");
}

// README.TXT is the one name found on two disks. DOCS drops out, and on TOOLS the unduplicated
// B.COM is hidden.
TEST_F(SearchWindowTest, DuplicateFilesShowOnlyTheDuplicatedNames) {
  StartWithDisks();
  Menu('S', 'U');
  Settle();
  EXPECT_EQ(Message(), kDuplicatesShown);
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"GAMES", "TOOLS"}));
  EXPECT_EQ(FilesOf(1), (std::vector<std::string>{"README.TXT  "}));
}

TEST_F(SearchWindowTest, OpeningAnotherDatabaseKeepsTheResultsFilter) {
  StartWithDisks();
  testing::WriteFileBytes(
      dir_.File("E.QBW"),
      testing::BuildDatabase(
          4,
          {FixtureDisk("OTHER", 5, {{"\\", {FixtureFile("README.TXT"), FixtureFile("C.COM")}}})}));
  Menu('S', 'F');
  Type("readme");
  Enter();
  Settle();
  // The search is not cancelled before the second database opens. OTHER holds README.TXT and
  // C.COM, so a File List with one line shows that the filter carried over.
  Menu('F', 'O');
  Type("E.QBW");
  Enter();
  Settle();
  EXPECT_EQ(window_->results_filter().kind, ResultsFilter::Kind::kFileName);
  EXPECT_EQ(DiskNames(), (std::vector<std::string>{"OTHER"}));
  EXPECT_EQ(FilesOf(0), (std::vector<std::string>{"README.TXT  "}));
}

}  // namespace
}  // namespace qb
