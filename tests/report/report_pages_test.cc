/*
 * Checks how sorted entries are laid out on numbered pages: columns, padding, page breaks and page
 * count. A test opens a fixture database, Pages takes it through entry building, sorting and page
 * writing into a sink, and the resulting lines are compared with literal text. Open must come
 * before Pages, which reads the session's database. In the reports with several columns, entries
 * run down one column of P body lines before the next begins.
 */
#include "report/report_pages.h"

#include <gtest/gtest.h>

#include <set>

#include "report/report_entries.h"
#include "report/report_fixture.h"

namespace qb {
namespace {

using testing::DosDate;
using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::NumberedDisks;
using testing::PageSink;

class ReportPagesTest : public testing::ReportFixture {
 protected:
  // The pages of `type` with P body lines, entries sorted.
  std::vector<std::vector<std::string>> Pages(ReportType type, int p) {
    const SortedEntries entries = SortEntries(BuildReportEntries(session_.database, type));
    PageSink sink;
    WriteReportPages(type, p, entries, {.database_name = "D.QBW", .date = "03-07-1992"},
                     session_.database, sink);
    // Each page ends in a form feed, at which the sink opens another page, so an empty one is left
    // after the last and is dropped here.
    EXPECT_TRUE(sink.pages.back().empty());
    sink.pages.pop_back();
    return sink.pages;
  }
};

const std::string kHeader1 = std::string(22, ' ') + "D.QBW Contents on 03-07-1992";
// The rule is 32 wide and the text above it 28, so it sticks out by two on either side.
const std::string kHeader2 = std::string(20, ' ') + std::string(32, '=');

TEST_F(ReportPagesTest, TypeOneTwoColumnsWholePage) {
  Open({{"GAMES", 360, {{"\\", {{"B.TXT", DosDate(1991, 3, 7)}, {"A.EXE"}}}}},
        {"WORK", 720, {{"\\", {{"C.DOC", DosDate(1990, 12, 31)}}}}}});
  // Three entries with P = 2: A.EXE and B.TXT fill the left column and C.DOC opens the right one.
  // A.EXE has no date, so blanks hold its place.
  const auto pages = Pages(ReportType::kNamesByName, 2);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> expected = {
      kHeader1,
      kHeader2,
      "",
      "  File  Name      Date        Disk         File  Name      Date        Disk",
      " ============  ==========  ===========    ============  ==========  ===========",
      " A.EXE                     GAMES          C.DOC         12/31/1990  WORK       ",
      " B.TXT         03/07/1991  GAMES          ",
      "",
      std::string(30, ' ') + "Page 1 of 1",
  };
  EXPECT_EQ(pages[0], expected);
}

TEST_F(ReportPagesTest, ExactMultipleAddsAPageOfEmptyRows) {
  Open(NumberedDisks(1, 4));  // N = 2P with P = 2
  // The page count is N / 2P + 1, rounded down before the 1 is added: 4 / 4 + 1 gives 2, though
  // the first page already holds all four entries.
  const auto pages = Pages(ReportType::kNamesByDisk, 2);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0][5],
            " D1           F0001         03/07/1991    D1           F0003         "
            "03/07/1991");
  EXPECT_EQ(pages[1][5], "     ");
  EXPECT_EQ(pages[1][6], "     ");
  EXPECT_EQ(pages[1][8], std::string(30, ' ') + "Page 2 of 2");
  EXPECT_EQ(pages[1][3],
            "    Disk       File Name       Date          Disk       File Name      Date");
}

TEST_F(ReportPagesTest, DisksOnePastThreeColumnsGoOnAPageOfTheirOwn) {
  Open(NumberedDisks(7, 0));  // D = 3P + 1 with P = 2
  // Three columns of two hold D1 to D6, so the first row shows D1, D3 and D5; 7 / 6 + 1 gives a
  // second page for D7.
  const auto pages = Pages(ReportType::kDisksByName, 2);
  ASSERT_EQ(pages.size(), 2u);
  const auto entry = [](const char* disk) { return std::string(disk) + "           360K       "; };
  EXPECT_EQ(pages[0][5], " " + entry("D1") + "   " + entry("D3") + "   " + entry("D5"));
  EXPECT_EQ(pages[1][5], " " + entry("D7") + std::string(6, ' '));
  EXPECT_EQ(pages[1][6], std::string(7, ' '));
  EXPECT_EQ(pages[0][3],
            "    Disk      Free Space       Disk      Fress Space      Disk      Free Space ");
}

TEST_F(ReportPagesTest, TypeThreeWithFiftyThreeLinesSkipsAndRepeatsNothing) {
  Open(NumberedDisks(2, 55));
  const auto pages = Pages(ReportType::kNamesAndComments, 53);
  ASSERT_EQ(pages.size(), 2u * 110 / 53 + 1);
  // Counting pages from 0, page g starts at item 53g / 2 + 1, rounded down before the 1 is added:
  // 53 / 2 + 1 is 27 and 106 / 2 + 1 is 54. Full pages thus advance by 26 and 27 items in turn.
  const size_t firsts[] = {1, 27, 54, 80, 107};
  std::vector<std::string> seen;
  for (size_t g = 0; g < pages.size(); ++g) {
    // Header 5, footer 2; two lines per item.
    const std::string& first = pages[g][5];
    EXPECT_EQ(first.substr(1, 5), "F" + std::string(4 - std::to_string(firsts[g]).size(), '0') +
                                      std::to_string(firsts[g]))
        << "page " << g + 1;
    // Steps of two land on the name lines and pass over the comment lines; l + 2 keeps the loop
    // off the two footer lines.
    for (size_t l = 5; l + 2 < pages[g].size(); l += 2) {
      if (!pages[g][l].empty()) seen.push_back(pages[g][l].substr(1, 12));
    }
  }
  EXPECT_EQ(seen.size(), 110u);
  // 110 names seen and 110 of them distinct: none is missing and none repeated.
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 110u);
}

TEST_F(ReportPagesTest, TypeThreeItemsShowDiskAndComment) {
  Open({{"GAMES", 360, {{"\\", {{"B.TXT", DosDate(1991, 3, 7), 0, "tax 1991"}, {"A.EXE"}}}}}});
  // Two items take four of the six body lines and the rest stay blank; an item without a comment
  // still keeps its second line.
  const auto pages = Pages(ReportType::kNamesAndComments, 6);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> body(pages[0].begin() + 3, pages[0].end());
  const std::vector<std::string> expected = {
      "  File Name       Date        Disk",
      " ============  ==========  =========== ",
      " A.EXE                     GAMES      ",
      "",
      " B.TXT         03/07/1991  GAMES      ",
      "      <C> = tax 1991",
      "",
      "",
      "",
      std::string(30, ' ') + "Page 1 of 1",
  };
  EXPECT_EQ(body, expected);
}

TEST(ReportPageCountTest, PagesPerType) {
  const struct {
    ReportType type;
    int64_t n;
    int p;
    int64_t pages;
  } cases[] = {
      {ReportType::kNamesByName, 0, 53, 1},       {ReportType::kNamesByName, 105, 53, 1},
      {ReportType::kNamesByName, 106, 53, 2},     {ReportType::kNamesAndComments, 26, 53, 1},
      {ReportType::kNamesAndComments, 27, 53, 2}, {ReportType::kDisksBySpace, 159, 53, 2},
      {ReportType::kDisksByName, 158, 53, 1},     {ReportType::kNamesByDisk, 2000000, 1, 1000001},
  };
  for (const auto& c : cases) {
    // Two columns of 53 hold 106 names, so 105 give 1 page but 106 give 106 / 106 + 1 = 2. With
    // comments, 27 items need 54 lines, and 54 / 53 + 1 is 2. No entries at all still make one
    // page.
    EXPECT_EQ(ReportPageCount(c.type, c.n, c.p), c.pages)
        << static_cast<int>(c.type) << " " << c.n << " " << c.p;
  }
}

}  // namespace
}  // namespace qb
