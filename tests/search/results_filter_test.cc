/*
 * Checks which files of a disk are listed under each kind of search result, and with what text. A
 * one-disk database is built, written and read back, and each of its file records is then passed
 * through FileListEntry with one filter after another. An entry the filter hides gives no value,
 * which is different from an empty text.
 */
#include "search/results_filter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "database/disk_block.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildDatabase;

TEST(ResultsFilterTest, EachFilterShowsItsEntriesWithItsText) {
  testing::TempDir dir;
  const std::string path = dir.File("FILTER.QBW");
  testing::WriteFileBytes(path, BuildDatabase(2, {{"DISK",
                                                   1,
                                                   {{"\\",
                                                     {{"PLAIN.TXT"},
                                                      {"TAX.DOC", 0, 0, "Tax 1991  "},
                                                      {"NOTES.TXT", 0, 0, "tax"},
                                                      {"twelve.chrs"}}}}}}));
  Database db;
  ASSERT_EQ(ReadDatabase(path, BinaryFile::Mode::kReadOnly, db), ReadOutcome::kOpened);
  const LoadedDisk disk = LoadDisk(db, 1);

  using Kind = ResultsFilter::Kind;
  struct Case {
    ResultsFilter filter;
    std::vector<std::optional<std::string>> lines;  // per entry, in block order
  };
  const auto no = std::nullopt;
  // Without a filter an entry is 16 characters wide: 12 of name, then the comment mark or four
  // blanks. With a filter an entry without a comment stops at 12. The stored name keeps its case,
  // so TWELVE does not match twelve.chrs.
  const std::vector<Case> cases = {
      {{Kind::kNone, "X", "X", {}},
       {"PLAIN.TXT   "
        "    ",
        "TAX.DOC      <C>", "NOTES.TXT    <C>",
        "twelve.chrs "
        "    "}},
      {{Kind::kFileName, ".TXT", "", {}}, {"PLAIN.TXT   ", no, "NOTES.TXT    <C>", no}},
      {{Kind::kFileName, "", "", {}},
       {"PLAIN.TXT   ", "TAX.DOC      <C>", "NOTES.TXT    <C>", "twelve.chrs "}},
      {{Kind::kFileName, "TWELVE", "", {}}, {no, no, no, no}},
      // Upper-cased and without trailing blanks: "1991 " is not in "TAX 1991".
      {{Kind::kComment, "", "TAX", {}}, {no, "TAX.DOC      <C>", "NOTES.TXT    <C>", no}},
      {{Kind::kComment, "", "1991 ", {}}, {no, no, no, no}},
      {{Kind::kComment, "", "", {}}, {no, "TAX.DOC      <C>", "NOTES.TXT    <C>", no}},
      {{Kind::kDuplicates, "", "", {"NOTES.TXT   ", "PLAIN.TXT   ", "PLAIN.TXT   "}},
       {"PLAIN.TXT   ", no, "NOTES.TXT    <C>", no}},
      {{Kind::kDuplicates, "", "", {"PLAIN.TXT"}}, {no, no, no, no}},  // all 12 compared
  };
  // The repeated PLAIN.TXT in the duplicate list must not list the file twice.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::optional<std::string>> lines;
    for (const FileRecord& file : disk.files)
      lines.push_back(FileListEntry(db, file, cases[i].filter));
    EXPECT_EQ(lines, cases[i].lines);
  }
}

// Clear resets only the kind among the fields checked, so a later search can still see what was
// typed before.
TEST(ResultsFilterTest, ClearEndsTheModeAndKeepsTheArguments) {
  ResultsFilter filter{ResultsFilter::Kind::kComment, "A", "B", {"C"}};
  filter.Clear();
  EXPECT_EQ(filter.kind, ResultsFilter::Kind::kNone);
  EXPECT_EQ(filter.file_name_argument, "A");
  EXPECT_EQ(filter.comment_argument, "B");
}

}  // namespace
}  // namespace qb
