/*
 * Checks that a DOS-style name or wildcard is resolved against a host folder whose names keep
 * their case, and that a whole-file write replaces its target. Each test builds its own scratch
 * folder, so none sees another's files.
 */
#include "platform/host/dos_names.h"

#include <gtest/gtest.h>

#include "platform/host/atomic_file.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::TempDir;

TEST(DosNames, ExactNameFirstThenCaseBlind) {
  TempDir dir;
  testing::WriteFileBytes(dir.File("Disks.QBW"), "x");
  // These two names differ only in case; the exact spelling asked for must win over its twin.
  testing::WriteFileBytes(dir.File("quillbxd.cfg"), "a");
  testing::WriteFileBytes(dir.File("QUILLBXD.CFG"), "b");
  EXPECT_EQ(FindDosName(dir.File("DISKS.qbw")), dir.File("Disks.QBW"));
  EXPECT_EQ(FindDosName(dir.File("quillbxd.cfg")), dir.File("quillbxd.cfg"));
  // No match is not an error: the path comes back as it was given.
  EXPECT_EQ(FindDosName(dir.File("missing.qbw")), dir.File("missing.qbw"));
}

TEST(DosNames, WildcardsMatchNameAndExtensionApart) {
  const struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"disks.qbw", "*.QBW", true},     {"DISKS.QBW", "*.qbw", true},
      {"README", "*.QBW", false},       {"a.qbw.bak", "*.QBW", false},
      {"SAMPLE.QBW", "S?MPLE.*", true}, {"SAMPLE.QB", "*.QB?", true},
      {"x.txt", "*.*", true},           {"x", "*", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
  }
  TempDir dir;
  testing::WriteFileBytes(dir.File("B.QBW"), "");
  testing::WriteFileBytes(dir.File("a.qbw"), "");
  testing::WriteFileBytes(dir.File("c.txt"), "");
  // Capital B stands before small a, so the list is in byte order, not case-blind order.
  EXPECT_EQ(ListDosPattern(dir.path().string(), "*.QBW"),
            (std::vector<std::string>{"B.QBW", "a.qbw"}));
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.File("report.rpt");
  // Longer than the new text, so an overwrite without truncation would show as a leftover tail.
  testing::WriteFileBytes(path, "old contents that are longer");
  WriteFileAtomically(path, "new");
  EXPECT_EQ(testing::ReadFileBytes(path), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace qb
