// ARC names against arc's and nomarch's listings; PAK archives built byte by byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_fixtures.h"
#include "base/text.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::archive::testing {
namespace {

using qb::testing::ReadFileBytes;
using qb::testing::TempDir;
using qb::testing::WriteFileBytes;

// Folds case so that two lists can be compared without regard to it. The list comes by value, so
// the caller's own stays as it was.
std::vector<std::string> Upper(std::vector<std::string> names) {
  for (std::string& name : names) name = ToUpper(name);
  return names;
}

// arc asks about names it must shorten and would wait forever, so fixtures use 8.3 names and
// run with no input under a time limit.
void Arc(const TempDir& dir, const std::vector<std::string>& args) {
  // Runs with the test folder current, so args can use bare file names. A failed assertion leaves
  // this function alone; the calling test goes on.
  std::vector<std::string> argv = {"timeout", "60", "arc"};
  argv.insert(argv.end(), args.begin(), args.end());
  const qb::testing::CommandResult r = qb::testing::Run(argv, dir.path().string());
  ASSERT_EQ(r.status, 0) << r.output;
}

// The reader must equal arc's listing exactly, case and order included, and nomarch's once both
// sides are upper-cased. The files cover a compressible text, a tiny one, a lower-case name and a
// member without data.
TEST(ArcReader, MatchesArcAndNomarch) {
  TempDir dir;
  WriteFileBytes(dir.File("HELLO.TXT"), std::string(200, 'h'));  // crunched
  WriteFileBytes(dir.File("TWO.DAT"), "two\n");                  // stored
  WriteFileBytes(dir.File("lower.txt"), "lower case name\n");
  WriteFileBytes(dir.File("EMPTY.BIN"), "");
  const struct {
    const char* label;
    std::vector<std::string> args;
  } cases[] = {
      {"packed as arc likes", {"a", "t.arc", "HELLO.TXT", "TWO.DAT", "lower.txt", "EMPTY.BIN"}},
      {"stored only", {"as", "t.arc", "HELLO.TXT", "TWO.DAT", "lower.txt", "EMPTY.BIN"}},
      {"one member", {"a", "t.arc", "TWO.DAT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // arc adds to an archive that already exists, so members from the previous case would
    // otherwise stay in it.
    std::filesystem::remove(dir.path() / "t.arc");
    Arc(dir, c.args);
    const std::string path = dir.File("t.arc");
    const std::vector<std::string> ours = NamesOf(ArchiveKind::kArc, ReadFileBytes(path));
    // The first two arguments are the command and the archive name, so 6 arguments mean 4 members.
    // This also keeps two empty lists from passing as equal.
    EXPECT_EQ(ours.size(), c.args.size() - 2);
    EXPECT_EQ(ours, ArcNames(path));
    EXPECT_EQ(Upper(ours), Upper(NomarchNames(path)));
  }
}

TEST(ArcReader, SixHundredMembersGiveTheFirstFiveHundred) {
  TempDir dir;
  std::vector<std::string> args = {"as", "many.arc"};
  for (int i = 0; i < 600; ++i) {
    // The longest names, such as F599.TXT, have 8 characters, so arc has nothing to shorten.
    const std::string name = "F" + std::to_string(i) + ".TXT";
    WriteFileBytes(dir.File(name), std::to_string(i));
    args.push_back(name);
  }
  Arc(dir, args);
  const std::string path = dir.File("many.arc");
  const std::vector<std::string> ours = NamesOf(ArchiveKind::kArc, ReadFileBytes(path));
  EXPECT_EQ(ours.size(), kMaxArchiveNames);
  // The expected names come from arc's listing and not from args, so the test holds whatever order
  // arc stored them in.
  EXPECT_EQ(ours, First(ArcNames(path), kMaxArchiveNames));
}

// The 118-byte t.pak of the format notes: a stored member, an ARC 1.0 member with the short
// header, the end marker, then PAK's trailing records (an archive comment, a path).
std::string ReferencePak() {
  // The members take 29 + 13 and 25 + 11 bytes, the end marker 2, the two trailing records 8 + 15
  // and 8 + 5, and the last mark 2: 118 in all. That last string needs its explicit length,
  // because a plain literal would stop at the NUL.
  return ArcMember(2, "HELLO.TXT", "hello world\r\n") + ArcMember(1, "OLD.TXT", "old style\r\n") +
         ArcEnd() + "\xfe\x01" + U16(0) + U32(15) + "archive comment" + "\xfe\x02" + U16(1) +
         U32(5) + "DOCS\\" + std::string("\xfe\x00", 2);
}

// Both kinds stop at the end marker, so the trailing records add no names.
TEST(PakReader, ReferenceArchive) {
  const std::string pak = ReferencePak();
  // A different size means that the builders no longer make this layout, and the test stops before
  // it compares names.
  ASSERT_EQ(pak.size(), 118u);
  const std::vector<std::string> expected = {"HELLO.TXT", "OLD.TXT"};
  EXPECT_EQ(NamesOf(ArchiveKind::kPak, pak), expected);
  EXPECT_EQ(NamesOf(ArchiveKind::kArc, pak), expected);
  // arc itself reads the hand-made archive the same way.
  TempDir dir;
  WriteFileBytes(dir.File("T.ARC"), pak);
  EXPECT_EQ(ArcNames(dir.File("T.ARC")), expected);
}

// The two expected lists differ in one case, method 80h: ARC stops before B.TXT, while PAK reads
// on through C.TXT.
TEST(PakReader, ArcAndPakDifferOnlyWhereTheirRulesDo) {
  const std::string name_13 = "THIRTEENCHARS";  // no NUL in the field: cut to 12
  // The padding case repeats 1Ah, the byte that also opens a member header, so reading on past the
  // end marker would find what looks like more members. Without an end marker, the end of the
  // bytes ends the list.
  const struct {
    const char* label;
    std::string bytes;
    std::vector<std::string> arc;
    std::vector<std::string> pak;
  } cases[] = {
      {"FOO.C keeps no NULs", ArcMember(8, "FOO.C", "x") + ArcEnd(), {"FOO.C"}, {"FOO.C"}},
      {"PAK methods 10 and 11",
       ArcMember(10, "CRUSHED.DAT", "abc") + ArcMember(11, "DISTILL.DAT", "d") + ArcEnd(),
       {"CRUSHED.DAT", "DISTILL.DAT"},
       {"CRUSHED.DAT", "DISTILL.DAT"}},
      {"method 80h ends ARC only",
       ArcMember(2, "A.TXT", "a") + ArcMember(0x80, "B.TXT", "b") + ArcMember(2, "C.TXT", "c") +
           ArcEnd(),
       {"A.TXT"},
       {"A.TXT", "B.TXT", "C.TXT"}},
      {"name field without NUL",
       ArcMember(2, name_13, "x") + ArcEnd(),
       {"THIRTEENCHAR"},
       {"THIRTEENCHAR"}},
      {"XMODEM padding after the end",
       ArcMember(2, "A.TXT", "a") + ArcEnd() + std::string(126, '\x1a'),
       {"A.TXT"},
       {"A.TXT"}},
      {"no end marker",
       ArcMember(2, "A.TXT", "a") + ArcMember(2, "B.TXT", "b"),
       {"A.TXT", "B.TXT"},
       {"A.TXT", "B.TXT"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NamesOf(ArchiveKind::kArc, c.bytes), c.arc) << c.label;
    EXPECT_EQ(NamesOf(ArchiveKind::kPak, c.bytes), c.pak) << c.label;
  }
}

}  // namespace
}  // namespace qb::archive::testing
