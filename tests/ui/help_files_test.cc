// The help viewer's data without its window: lines, the page split at 32000 characters, the
// topic lookup across the pages, and where the files are looked for.
#include "ui/help_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/working_directory.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;
using Lines = std::vector<std::string>;

TEST(HelpFilesTest, TextLinesEndAtCrLfLfOrCr) {
  const struct {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\r\n", {""}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\n\ntwo\n", {"one", "", "two"}},
      {"one\rtwo\r\r\n", {"one", "two", ""}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextLines(c.bytes), c.lines) << c.bytes;
}

TEST(HelpFilesTest, TheFirstPageTakesLinesWhileShorterThan32000) {
  // 31997 characters and CR LF: 31999, so the next line goes whole to the first page,
  // however long it is; the one after it starts the second page.
  const std::string long_line(5000, 'x');
  HelpPages pages = SplitHelpPages({std::string(31997, 'a'), long_line, "next", "last"});
  EXPECT_EQ(pages.first.size(), 31999u + long_line.size() + 2);
  EXPECT_EQ(pages.second, "next\r\nlast\r\n");

  // Exactly 32000 after a line: the next one is on the second page.
  pages = SplitHelpPages({std::string(31998, 'a'), "next"});
  EXPECT_EQ(pages.first.size(), 32000u);
  EXPECT_EQ(pages.second, "next\r\n");

  pages = SplitHelpPages({"short", ""});
  EXPECT_EQ(pages.first, "short\r\n\r\n");
  EXPECT_EQ(pages.second, "");
}

TEST(HelpFilesTest, TopicsAreLookedUpInThePageShownThenTheOther) {
  const HelpPages pages{"Intro\r\nAlpha\r\nSee Beta\r\n", "Beta\r\nGamma\r\n"};
  const struct {
    int shown;
    std::string topic;
    TopicPlace place;
  } cases[] = {
      {1, "Alpha", {1, 8}},   {1, "Intro", {1, 1}},
      {1, "Beta", {1, 19}},  // the first occurrence counts, wherever it is
      {2, "Beta", {2, 1}},    {1, "Gamma", {2, 7}},
      {2, "Alpha", {1, 8}},   {1, "alpha", {2, 0}},  // exact: case counts
      {2, "Nowhere", {1, 0}}, {1, "", {1, 1}},
  };
  for (const auto& c : cases) {
    const TopicPlace place = FindTopic(pages, c.shown, c.topic);
    EXPECT_EQ(place.page, c.place.page) << c.shown << " " << c.topic;
    EXPECT_EQ(place.position, c.place.position) << c.shown << " " << c.topic;
  }
  // An empty second page holds no topic, not even the empty one.
  EXPECT_EQ(FindTopic({"", ""}, 1, "").position, 0);
}

TEST(HelpFilesTest, TheFilesComeFromTheFirstFolderHoldingEither) {
  TempDir here, program, data;
  const std::vector<std::string> folders = {here.path().string(), program.path().string(),
                                            data.path().string()};
  // None anywhere: the working directory's names, which then fail to open.
  HelpFilePaths paths = FindHelpFiles(folders);
  EXPECT_EQ(paths.index, here.File("quillbxd.IDX"));
  EXPECT_EQ(paths.text, here.File("quillbxd.hlp"));

  WriteFileBytes(data.File("QUILLBXD.IDX"), "x\r\n");
  WriteFileBytes(data.File("QUILLBXD.HLP"), "x\r\n");
  EXPECT_EQ(FindHelpFiles(folders).text, data.File("QUILLBXD.HLP"));

  WriteFileBytes(program.File("QUILLBXD.IDX"), "x\r\n");
  WriteFileBytes(program.File("QUILLBXD.HLP"), "x\r\n");
  paths = FindHelpFiles(folders);
  EXPECT_EQ(paths.index, program.File("QUILLBXD.IDX"));
  EXPECT_EQ(paths.text, program.File("QUILLBXD.HLP"));

  // One file in the working directory: both are read from there, so the missing one fails
  // rather than mixing topics of one copy with the text of another.
  WriteFileBytes(here.File("Quillbxd.Idx"), "x\r\n");
  paths = FindHelpFiles(folders);
  EXPECT_EQ(paths.index, here.File("Quillbxd.Idx"));
  EXPECT_EQ(paths.text, here.File("quillbxd.hlp"));
  const HelpContents contents = ReadHelpFiles(paths);
  EXPECT_TRUE(contents.failed);
  EXPECT_EQ(contents.topics, Lines{"x"});
}

TEST(HelpFilesTest, FoldersAreTheWorkingDirectoryTheProgramsAndTheDataFolder) {
  const std::vector<std::string> folders = HelpDirectories();
  ASSERT_EQ(folders.size(), 4u);
  const std::string program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(folders[0], HostWorkingDirectory());
  EXPECT_EQ(folders[1], program);
  EXPECT_EQ(folders[2], program + "/../share/quillbox");
  EXPECT_TRUE(folders[3].starts_with("/") && folders[3].ends_with("/share/quillbox")) << folders[3];
}

TEST(HelpFilesTest, AFolderInPlaceOfAFileFailsTheLoad) {
  TempDir here;
  std::filesystem::create_directory(here.File("QUILLBXD.IDX"));
  WriteFileBytes(here.File("QUILLBXD.HLP"), "x\r\n");
  const HelpContents contents = ReadHelpFiles(FindHelpFiles({here.path().string()}));
  EXPECT_TRUE(contents.failed);
  EXPECT_TRUE(contents.topics.empty());
  EXPECT_TRUE(contents.pages.first.empty());
}

}  // namespace
}  // namespace qb
