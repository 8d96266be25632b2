// ZOO names from archives built byte by byte (no tool here writes ZOO).
#include <gtest/gtest.h>

#include "archive_fixtures.h"

namespace qb::archive::testing {
namespace {

TEST(ZooReader, ThreeFilesGiveExactlyThreeNames) {
  // The closing entry adds none; a deleted entry is still listed; names are upper-cased.
  const std::string zoo = ZooArchive({{"HELLO.TXT", "hello world\r\n"},
                                      {"gone.txt", "deleted", /*deleted=*/true},
                                      {"Two.Dat", ""}});
  const std::vector<std::string> expected = {"HELLO.TXT", "GONE.TXT", "TWO.DAT"};
  EXPECT_EQ(NamesOf(ArchiveKind::kZoo, zoo), expected);
  // Zoo 1.x: a 34-byte archive header and 51-byte entries.
  EXPECT_EQ(NamesOf(ArchiveKind::kZoo,
                    ZooArchive({{"HELLO.TXT", "hi"}, {"gone.txt", "x", true}, {"Two.Dat", ""}},
                               /*entry_type=*/1)),
            expected);
}

TEST(ZooReader, EmptyArchiveAndLongChain) {
  EXPECT_TRUE(NamesOf(ArchiveKind::kZoo, ZooArchive({})).empty());
  std::vector<ZooMember> many;
  for (int i = 0; i < 600; ++i) many.push_back({"F" + std::to_string(i) + ".TXT", "x"});
  const std::vector<std::string> names = NamesOf(ArchiveKind::kZoo, ZooArchive(many));
  ASSERT_EQ(names.size(), kMaxArchiveNames);
  EXPECT_EQ(names.front(), "F0.TXT");
  EXPECT_EQ(names.back(), "F499.TXT");
}

TEST(ZooReader, NameFieldWithoutNulIsCutTo12) {
  std::string zoo = ZooArchive({{"ABCDEFGH.TXT", ""}});
  zoo[42 + 38 + 12] = 'X';  // the 13th byte of the name field
  EXPECT_EQ(NamesOf(ArchiveKind::kZoo, zoo), std::vector<std::string>{"ABCDEFGH.TXT"});
}

}  // namespace
}  // namespace qb::archive::testing
