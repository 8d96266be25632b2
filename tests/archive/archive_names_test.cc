// The common steps around the readers: which names are archives, the cut name, the MESSAGE
// text, opening through the caller, and files that cannot be read.
#include "disk/archive/archive_names.h"

#include <gtest/gtest.h>

#include "archive_fixtures.h"
#include "base/text.h"
#include "platform/host/io_error.h"
#include "support/temp_dir.h"

namespace qb::archive::testing {
namespace {

using qb::testing::ScriptedPrompter;

// The expected cuts fit one rule: keep the text through the first dot plus three more characters,
// or just three characters when there is no dot. A.B.ZIP has its first dot at position 2, so 2 + 3
// = 5 characters stay, and A.B.Z has no archive kind.
TEST(ArchiveNames, WhichFilesAreArchives) {
  const struct {
    const char* record_name;
    bool archive;
    const char* cut;
    ArchiveKind kind;
  } cases[] = {
      {"FOO.ZIP     ", true, "FOO.ZIP", ArchiveKind::kZip},
      {"FOO.ARC", true, "FOO.ARC", ArchiveKind::kArc},
      {"FOO.LZH", true, "FOO.LZH", ArchiveKind::kLzh},
      {"FOO.PAK", true, "FOO.PAK", ArchiveKind::kPak},
      {"FOO.ZOO", true, "FOO.ZOO", ArchiveKind::kZoo},
      {"ZIP", true, "ZIP", ArchiveKind::kZip},
      {"FOOZIP", true, "FOO", ArchiveKind::kNone},  // ends in ZIP, but its cut name does not
      {"A.B.ZIP", true, "A.B.Z", ArchiveKind::kNone},
      {"foo.zip", false, "foo.zip", ArchiveKind::kZip},  // selected by upper-case names only
      {"FOO.TXT", false, "FOO.TXT", ArchiveKind::kNone},
      {"FOO.ZI", false, "FOO.ZI", ArchiveKind::kNone},
      {"", false, "", ArchiveKind::kNone},
  };
  for (const auto& c : cases) {
    // The record name goes in with its padding, so IsArchiveName has to look past trailing blanks
    // itself. CutArchiveName gets the trimmed text.
    EXPECT_EQ(IsArchiveName(c.record_name), c.archive) << c.record_name;
    const std::string cut = CutArchiveName(TrimRight(c.record_name));
    EXPECT_EQ(cut, c.cut) << c.record_name;
    // The kind comes from the cut name and ignores case: foo.zip yields kZip although
    // IsArchiveName turns it down.
    EXPECT_EQ(ArchiveKindOf(cut), c.kind) << c.record_name;
  }
}

TEST(ArchiveNames, OpensTheCutNameAndShowsWhatItReads) {
  const std::string zoo = ZooArchive({{"a.txt", "a"}, {"b.txt", "b"}});
  ScriptedPrompter prompter;
  std::vector<std::string> opened;
  const auto names = ReadArchiveNames(
      "DATA.ZOO",
      [&](const std::string& name) {
        // Each request is recorded, so the check on this list also proves that the archive is
        // opened once only.
        opened.push_back(name);
        return std::make_unique<MemoryArchiveInput>(zoo);
      },
      prompter);
  // Names come back blank-padded to 12 characters, and the lower-case names stored in this ZOO
  // archive come back in upper case.
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT       ", "B.TXT       "}));
  EXPECT_EQ(opened, std::vector<std::string>{"DATA.ZOO"});
  EXPECT_EQ(prompter.messages(),
            std::vector<std::string>{"Extracting filenames from archive file DATA.ZOO."});
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST(ArchiveNames, UnreadableFilesGiveNoNames) {
  const std::string empty;
  const struct {
    const char* label;
    const char* file_name;
    ArchiveOpener open;
    bool opened;
  } cases[] = {
      {"unknown kind: nothing opened", "FOOZIP", nullptr, false},
      {"cannot be opened", "GONE.ZIP",
       [](const std::string& name) -> std::unique_ptr<ArchiveInput> {
         throw IoError("File not found");
       },
       true},
      {"length 0, not even a ZIP message", "EMPTY.ZIP",
       [&](const std::string&) { return std::make_unique<MemoryArchiveInput>(empty); }, true},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    bool opened = false;
    const auto names = ReadArchiveNames(
        c.file_name,
        [&](const std::string& name) {
          // Set before the call, because the GONE.ZIP opener throws and the flag would otherwise
          // stay false.
          opened = true;
          return c.open(name);
        },
        prompter);
    EXPECT_TRUE(names.empty()) << c.label;
    EXPECT_EQ(opened, c.opened) << c.label;
    EXPECT_TRUE(prompter.prompts().empty()) << c.label;
    // The message is due even when nothing is opened, and it carries the name as passed in:
    // FOOZIP, not the cut FOO.
    EXPECT_EQ(prompter.Message(),
              std::string("Extracting filenames from archive file ") + c.file_name + ".");
  }
}

// A diskette that fails in the middle of an archive keeps the names read before the failure.
TEST(ArchiveNames, ReadFailureKeepsTheNamesSoFar) {
  class FailingInput : public MemoryArchiveInput {
   public:
    FailingInput(std::string_view bytes, uint64_t fail_at)
        : MemoryArchiveInput(bytes), fail_at_(fail_at) {}
    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override {
      // A read that crosses the limit fails as a whole, even if it starts below it. A reader that
      // fetched far beyond the header it needs would fail sooner and lose names.
      if (offset + count > fail_at_) throw IoError("Read fault");
      return MemoryArchiveInput::ReadAt(offset, buffer, count);
    }

   private:
    uint64_t fail_at_;
  };
  const std::string arc =
      ArcMember(2, "A.TXT", "aaaa") + ArcMember(2, "B.TXT", "bbbb") + ArcMember(2, "C.TXT", "c");
  // The first two members take 29 header bytes and 4 data bytes each, so the headers start at 0,
  // 33 and 66. The second ends at 62, below the limit; the third would end at 95.
  FailingInput input(arc, 70);  // inside the third header
  ScriptedPrompter prompter;
  EXPECT_EQ(ArchiveMemberNames(ArchiveKind::kArc, "T.ARC", input, prompter),
            (std::vector<std::string>{"A.TXT       ", "B.TXT       "}));
}

TEST(ArchiveNames, HostFileInput) {
  qb::testing::TempDir dir;
  const std::string bytes = ArcMember(2, "A.TXT", "a") + ArcEnd();
  qb::testing::WriteFileBytes(dir.File("T.ARC"), bytes);
  HostFileArchiveInput input(dir.File("T.ARC"));
  EXPECT_EQ(input.Size(), bytes.size());
  uint8_t buffer[64];
  // The file has 29 + 1 + 2 = 32 bytes, so asking for 64 at offset 29 returns 3. A short count
  // near the end is a normal result, not an error.
  EXPECT_EQ(input.ReadAt(29, buffer, sizeof buffer), bytes.size() - 29);
  EXPECT_EQ(buffer[0], 'a');
  EXPECT_EQ(input.ReadAt(bytes.size(), buffer, 1), 0u);
  // An offset far past the end also gives 0 instead of throwing.
  EXPECT_EQ(input.ReadAt(1ull << 62, buffer, 1), 0u);
  EXPECT_THROW(HostFileArchiveInput(dir.File("MISSING.ARC")), IoError);
}

}  // namespace
}  // namespace qb::archive::testing
