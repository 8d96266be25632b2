// The command line as a whole: the usage, each command's help page, and wrong arguments.
#include <gtest/gtest.h>

#include "support/run_command.h"

namespace qb {
namespace {

using testing::QuillboxBinary;

testing::CommandResult Quillbox(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QuillboxBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return testing::Run(argv);
}

TEST(CommandLineTest, HelpNamesTheDrivesThePrinterAndTheWayOut) {
  for (const char* flag : {"--help", "-h"}) {
    const testing::CommandResult r = Quillbox({flag});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 matches only at the start. The two spaces belong to the general usage;
    // a command's page has its name after one space.
    EXPECT_EQ(r.output.rfind("Usage: quillbox  ", 0), 0u) << r.output;
    for (const char* named : {"QUILLBOX_DRIVE_A", "QUILLBOX_DRIVE_P", "QUILLBOX_PRINT_COMMAND",
                              "/etc/mtools.conf", "~/.mtoolsrc", "Alt+F then X", "help COMMAND"}) {
      EXPECT_NE(r.output.find(named), std::string::npos) << flag << " lacks " << named;
    }
  }
  EXPECT_EQ(Quillbox({"help"}).output, Quillbox({"--help"}).output);
}

TEST(CommandLineTest, EachCommandHasItsHelpPage) {
  for (const char* command : {"info", "disks", "files", "search", "duplicates"}) {
    const testing::CommandResult page = Quillbox({"help", command});
    EXPECT_EQ(page.status, 0) << command;
    EXPECT_EQ(page.output.rfind(std::string("Usage: quillbox ") + command + " ", 0), 0u)
        << page.output;
    // The general help explains the drives and a command's page must not, so finding the variable
    // here would mean the wrong text was printed.
    EXPECT_EQ(page.output.find("QUILLBOX_DRIVE_A"), std::string::npos) << command;
    for (const char* flag : {"--help", "-h"}) {
      EXPECT_EQ(Quillbox({command, flag}).output, page.output) << command << " " << flag;
    }
    // Help wins over missing or wrong arguments.
    EXPECT_EQ(Quillbox({command, "x.qbw", "--help"}).status, 0) << command;
  }
}

// The three cases are a help page for an unknown command, a flag placed before another command,
// and a flag that belongs to catalog rather than info. Each gives status 2, the usage first and
// then the reason, which the newline in the last search requires to stand at the start of a line.
TEST(CommandLineTest, WrongArgumentsGiveTheUsageAndTheReason) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"help", "nothing"}, {"--version", "info", "x.qbw"}, {"info", "--zip", "x.qbw"}}) {
    const testing::CommandResult r = Quillbox(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.output.rfind("Usage: quillbox", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("\nquillbox: "), std::string::npos) << r.output;
  }
}

}  // namespace
}  // namespace qb
