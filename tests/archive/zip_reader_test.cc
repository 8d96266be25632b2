// ZIP member names against Info-ZIP's own listing (unzip -Z1), for archives made by zip.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive_fixtures.h"
#include "base/text.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb::archive::testing {
namespace {

using qb::testing::RunOk;
using qb::testing::ScriptedPrompter;
using qb::testing::TempDir;
using qb::testing::WriteFileBytes;

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"SUB", "SRC/PROGRAMS", "DOC"}) {
      std::filesystem::create_directories(dir_.path() / folder);
    }
    for (const char* file : {"HELLO.TXT", "TWO.DAT", "lower.txt", "SUB/INNER.TXT",
                             "SRC/PROGRAMS/MAIN.C", "DOC/A.TXT", "VERYLONGFILENAME.TEXT"}) {
      WriteFileBytes(dir_.File(file), std::string("contents of ") + file + "\n");
    }
  }

  // Runs a command in the fixture folder, with `input` on its standard input.
  void Zip(const std::vector<std::string>& argv, const std::string& input = "") {
    const qb::testing::CommandResult r = qb::testing::Run(argv, dir_.path().string(), input);
    ASSERT_EQ(r.status, 0) << argv[0] << " " << argv[1] << "\n" << r.output;
  }

  std::vector<std::string> OurNames(const std::string& zip) {
    ScriptedPrompter prompter;
    HostFileArchiveInput input(dir_.File(zip));
    std::vector<std::string> names;
    for (const std::string& name : ArchiveMemberNames(ArchiveKind::kZip, zip, input, prompter)) {
      names.emplace_back(TrimRight(name));
    }
    EXPECT_TRUE(prompter.prompts().empty());
    return names;
  }

  std::vector<std::string> PeerNames(const std::string& zip) {
    return First(AsMemberNames(UnzipNames(dir_.File(zip)), '/'), kMaxArchiveNames);
  }

  TempDir dir_;
};

TEST_F(ZipReaderTest, NamesFollowTheCuttingRules) {
  Zip({"zip", "-q", "-r", "t.zip", "HELLO.TXT", "lower.txt", "SUB", "SRC", "DOC",
       "VERYLONGFILENAME.TEXT"});
  // Folder entries of up to 12 characters stay (SUB/); SRC/PROGRAMS/ loses everything and is
  // left out; long names lose their folder part and are cut to 12.
  const std::vector<std::string> expected = {"HELLO.TXT", "lower.txt", "SUB/",
                                             "INNER.TXT", "SRC/",      "MAIN.C",
                                             "DOC/",      "DOC/A.TXT", "VERYLONGFILE"};
  EXPECT_EQ(OurNames("t.zip"), expected);
  EXPECT_EQ(OurNames("t.zip"), PeerNames("t.zip"));
}

TEST_F(ZipReaderTest, MatchesUnzipOnEveryLayout) {
  const std::string comment_2000(2000, 'c');
  const struct {
    const char* label;
    std::vector<std::vector<std::string>> commands;
    std::string last_input;  // standard input of the last command
  } cases[] = {
      {"extra fields (UT, ux)", {{"zip", "-q", "-r", "t.zip", "."}}, ""},
      {"no extra fields", {{"zip", "-q", "-X", "-r", "t.zip", "."}}, ""},
      {"file comments",
       {{"zip", "-q", "-c", "t.zip", "HELLO.TXT", "TWO.DAT", "DOC/A.TXT"}},
       "first comment\nsecond, longer comment for the second file\nthird\n"},
      {"archive comment of 2000 bytes",
       {{"zip", "-q", "-r", "t.zip", "."}, {"zip", "-z", "t.zip"}},
       comment_2000 + "\n"},
      {"ZIP64 end records", {{"zip", "-q", "-fz", "t.zip", "HELLO.TXT", "TWO.DAT"}}, ""},
      {"stored archive inside an archive",
       {{"zip", "-q", "-X", "in.zip", "HELLO.TXT", "TWO.DAT"},
        {"zip", "-q", "-X", "-0", "t.zip", "in.zip", "lower.txt"}},
       ""},
      {"updated and deleted members",
       {{"zip", "-q", "-r", "t.zip", "."}, {"zip", "-q", "-d", "t.zip", "TWO.DAT"}},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove(dir_.path() / "t.zip");
    for (size_t i = 0; i < c.commands.size(); ++i) {
      Zip(c.commands[i], i + 1 == c.commands.size() ? c.last_input : "");
    }
    const std::vector<std::string> ours = OurNames("t.zip");
    EXPECT_FALSE(ours.empty());
    EXPECT_EQ(ours, PeerNames("t.zip"));
  }
}

// Comment bytes that look like an end record, in a window after the real one: they are passed
// over because no central directory starts where they point (unzip itself is misled here).
TEST_F(ZipReaderTest, EndRecordSignatureInsideTheComment) {
  Zip({"zip", "-q", "t.zip", "HELLO.TXT", "TWO.DAT"});
  Zip({"zip", "-z", "t.zip"}, std::string(600, 'c') + "PK\x05\x06" + std::string(40, 'd') + "\n");
  EXPECT_EQ(OurNames("t.zip"), (std::vector<std::string>{"HELLO.TXT", "TWO.DAT"}));
}

TEST_F(ZipReaderTest, StreamedMemberIsNamedDash) {
  Zip({"zip", "-q", "st.zip", "-"}, "streamed\n");
  EXPECT_EQ(OurNames("st.zip"), std::vector<std::string>{"-"});
}

TEST_F(ZipReaderTest, SixHundredMembersGiveTheFirstFiveHundred) {
  std::filesystem::create_directories(dir_.path() / "MANY");
  for (int i = 0; i < 600; ++i) {
    WriteFileBytes(dir_.File("MANY/F" + std::to_string(i) + ".TXT"), std::to_string(i));
  }
  Zip({"zip", "-q", "-r", "-D", "many.zip", "MANY"});
  const std::vector<std::string> ours = OurNames("many.zip");
  EXPECT_EQ(ours.size(), kMaxArchiveNames);
  EXPECT_EQ(ours, PeerNames("many.zip"));
}

TEST(ZipReader, EndRecordAloneGivesNoNamesAndNoMessage) {
  EXPECT_TRUE(NamesOf(ArchiveKind::kZip, ZipArchive({})).empty());
}

TEST(ZipReader, NotAZipShowsTheExtractProblem) {
  for (const std::string& bytes : {std::string("This is a text file, not an archive.\r\n"),
                                   std::string(5000, 'x'), std::string("PK\x05\x06", 4)}) {
    ScriptedPrompter prompter;
    prompter.Answering(Answer::kOk);
    MemoryArchiveInput input(bytes);
    EXPECT_TRUE(ArchiveMemberNames(ArchiveKind::kZip, "README.ZIP", input, prompter).empty());
    ASSERT_EQ(prompter.MessageBoxes().size(), 1u);
    const qb::testing::Prompt box = prompter.MessageBoxes()[0];
    EXPECT_EQ(box.text,
              "Ooops!  Unable to extract internal filenames from README.ZIP.  Trying next file.");
    EXPECT_EQ(box.title, "ZIP Extract Problem");
    EXPECT_EQ(box.buttons, Buttons::kOk);
    EXPECT_EQ(box.icon, Icon::kInformation);
  }
}

// An archive whose bytes can be counted as they are read.
class CountingInput : public MemoryArchiveInput {
 public:
  using MemoryArchiveInput::MemoryArchiveInput;
  size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t count) override {
    ++reads;
    const size_t got = MemoryArchiveInput::ReadAt(offset, buffer, count);
    bytes += got;
    return got;
  }
  int reads = 0;
  size_t bytes = 0;
};

// The tail, then the whole central directory at once: a diskette is read once, not per member.
TEST_F(ZipReaderTest, ReadsTheTailAndTheDirectoryInTwoReads) {
  std::vector<std::string> argv = {"zip", "-q", "-X", "many.zip"};
  for (int i = 0; i < 400; ++i) {
    argv.push_back("F" + std::to_string(i) + ".TXT");
    WriteFileBytes(dir_.File(argv.back()), std::string(200, 'x'));
  }
  Zip(argv);
  const std::string bytes = qb::testing::ReadFileBytes(dir_.File("many.zip"));
  CountingInput input(bytes);
  ScriptedPrompter prompter;
  EXPECT_EQ(ArchiveMemberNames(ArchiveKind::kZip, "MANY.ZIP", input, prompter).size(),
            std::min<size_t>(400, kMaxArchiveNames));
  EXPECT_EQ(input.reads, 2);
  const size_t central = 400 * (46 + 8) + 22;  // headers and names, then the end record
  EXPECT_LE(input.bytes, 465 + central + 512);
}

// The end record is searched in 465-byte windows from the end; one lying across two windows
// or at the very start of a long file is found all the same.
TEST(ZipReader, FindsTheEndRecordInAnyWindow) {
  const std::string zip = ZipArchive({"A.TXT", "B.TXT"});
  for (size_t comment : {0, 1, 440, 443, 444, 445, 465, 466, 930, 5000, 40000}) {
    std::string bytes = zip;
    bytes.replace(bytes.size() - 2, 2, U16(comment));
    bytes += std::string(comment, ' ');
    EXPECT_EQ(NamesOf(ArchiveKind::kZip, bytes), (std::vector<std::string>{"A.TXT", "B.TXT"}))
        << comment;
  }
}

TEST(ZipReader, NameRules) {
  const std::vector<std::string> stored = {"SRC/PROGRAMS/MAIN.C",
                                           "DOC/A.TXT",
                                           "TWELVECHARS.",
                                           "THIRTEENCHARS",
                                           "A/B/C/D/E/F/G",
                                           "DIR\\LONGER.TXT",
                                           "EXACTLY/12.C",
                                           "",
                                           "   ",
                                           "LONGER/FOLDER/",
                                           "SUB/"};
  const std::vector<std::string> expected = {"MAIN.C",       "DOC/A.TXT", "TWELVECHARS.",
                                             "THIRTEENCHAR", "G",         "DIR\\LONGER.T",
                                             "EXACTLY/12.C", "SUB/"};
  EXPECT_EQ(NamesOf(ArchiveKind::kZip, ZipArchive(stored)), expected);
}

}  // namespace
}  // namespace qb::archive::testing
