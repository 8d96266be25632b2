// LZH names of every header level against lha's listing, for archives made by lha (jLHA).
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_fixtures.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::archive::testing {
namespace {

using qb::testing::ReadFileBytes;
using qb::testing::RunOk;
using qb::testing::TempDir;
using qb::testing::WriteFileBytes;

class LzhReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.path() / "SUB/DEEP");
    for (const std::string& file : files_) {
      WriteFileBytes(dir_.File(file), "contents of " + file + " " + std::string(100, 'z'));
    }
  }

  // Our names for the archive lha makes of `files` at header level `level`, and lha's.
  void MakeAndCompare(int level, const std::vector<std::string>& files) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string archive = "l" + std::to_string(level) + ".lzh";
    std::vector<std::string> argv = {"lha", "a" + std::to_string(level), archive};
    argv.insert(argv.end(), files.begin(), files.end());
    RunOk(argv, dir_.path().string());
    const std::string path = dir_.File(archive);
    const std::vector<std::string> ours = NamesOf(ArchiveKind::kLzh, ReadFileBytes(path));
    EXPECT_EQ(ours, First(AsMemberNames(LhaNames(path), '\0'), kMaxArchiveNames));
    names_by_level_.push_back(ours);
  }

  TempDir dir_;
  const std::vector<std::string> files_ = {
      "HELLO.TXT", "TWO.DAT", "lower.txt", "SUB/INNER.TXT", "SUB/DEEP/VERYLONGNAME.TEXT",
      "ZEROS.BIN"};
  std::vector<std::vector<std::string>> names_by_level_;
};

TEST_F(LzhReaderTest, EveryHeaderLevelMatchesLha) {
  for (int level : {0, 1, 2}) MakeAndCompare(level, files_);
  // Stored names are kept as they are, folder part and letter case included, cut to 12; the
  // levels that keep the folder apart give the same names as level 0.
  const std::vector<std::string> expected = {"HELLO.TXT",     "TWO.DAT",        "lower.txt",
                                             "SUB\\INNER.TX", "SUB\\DEEP\\VER", "ZEROS.BIN"};
  for (const auto& names : names_by_level_) EXPECT_EQ(names, expected);
}

TEST_F(LzhReaderTest, SixHundredMembersGiveTheFirstFiveHundred) {
  std::vector<std::string> many;
  for (int i = 0; i < 600; ++i) {
    many.push_back("F" + std::to_string(i) + ".TXT");
    WriteFileBytes(dir_.File(many.back()), std::to_string(i));
  }
  for (int level : {0, 2}) MakeAndCompare(level, many);
  for (const auto& names : names_by_level_) EXPECT_EQ(names.size(), kMaxArchiveNames);
}

TEST(LzhReader, HandMadeHeaders) {
  const std::string end(1, '\0');
  // Level 0 with an extension area after the check value: the header size says where the
  // data starts.
  std::string extended = LzhLevel0("EXT.TXT", "data");
  extended[0] = static_cast<char>(extended[0] + 3);
  extended.insert(2 + 22 + 7, "U\x00\x00", 3);
  // Early LHarc: no check value after the name.
  std::string early = LzhLevel0("OLD.TXT", "data");
  early.erase(2 + 20 + 7, 2);
  early[0] = static_cast<char>(early[0] - 2);
  const struct {
    const char* label;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"levels mixed",
       LzhLevel0("A.TXT", "a") + LzhLevel1("B.TXT", "DIR\xff", "bb") +
           LzhLevel2("C.TXT", "X\xffY\xff", "ccc") + end,
       {"A.TXT", "DIR\\B.TXT", "X\\Y\\C.TXT"}},
      {"folder without a closing separator", LzhLevel2("C.TXT", "X", "c") + end, {"X\\C.TXT"}},
      {"level 0 extension area",
       extended + LzhLevel0("NEXT.TXT", "n") + end,
       {"EXT.TXT", "NEXT.TXT"}},
      {"level 0 without check value",
       early + LzhLevel0("NEXT.TXT", "n") + end,
       {"OLD.TXT", "NEXT.TXT"}},
      {"padding after the end marker",
       LzhLevel0("A.TXT", "a") + end + std::string(127, '\0'),
       {"A.TXT"}},
      {"no end marker", LzhLevel0("A.TXT", "a") + LzhLevel0("B.TXT", "b"), {"A.TXT", "B.TXT"}},
      {"empty name left out", LzhLevel0("", "a") + LzhLevel0("B.TXT", "b") + end, {"B.TXT"}},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesOf(ArchiveKind::kLzh, c.bytes), c.names) << c.label;
}

// A level-2 header whose total size has a low byte of 0 starts with a zero byte, like the end
// marker; the method and level that follow tell them apart.
TEST(LzhReader, LevelTwoHeaderStartingWithZero) {
  std::string name(256 - 26 - 3, 'N');  // total 256: base header and one name header
  std::string first = LzhLevel2(name, "", "x");
  ASSERT_EQ(first[0], '\0');
  ASSERT_EQ(first[1], '\x01');
  EXPECT_EQ(NamesOf(ArchiveKind::kLzh, first + LzhLevel0("B.TXT", "b") + std::string(1, '\0')),
            (std::vector<std::string>{std::string(12, 'N'), "B.TXT"}));
}

}  // namespace
}  // namespace qb::archive::testing
