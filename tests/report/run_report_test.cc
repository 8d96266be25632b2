/*
 * Runs whole reports against a temporary database and checks what reaches the file or the print
 * command, and what the user is told. Each run goes through the fixture's Run, with answers
 * scripted beforehand on the prompter and messages read back afterwards. The failure tests inject
 * write faults or failing commands and then look at the directory, because a report must either
 * replace the old file completely or leave it untouched.
 */
#include "report/run_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "report/printer_sink.h"
#include "report/report_file.h"
#include "report/report_fixture.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"

namespace qb {
namespace {

using testing::DosDate;
using testing::NumberedDisks;
using testing::ReadFileBytes;
using testing::ScriptedPrompter;
using testing::WriteFaults;
using testing::WriteFileBytes;

// Passed in rather than read from the clock, so the header text is the same on every run.
constexpr char kDate[] = "03-07-1992";

std::vector<std::string> Progress(const std::string& target) {
  return {"Reading data for report for " + target + ".  Please stand by...",
          "Sorting data for report for " + target + ".  Please stand by...",
          "Creating output for report for " + target + ".  Please stand by..."};
}

// The print command for the length of a test.
class PrintCommandGuard {
 public:
  explicit PrintCommandGuard(const std::string& command) {
    setenv(kPrintCommandVariable, command.c_str(), 1);
  }
  // Leaves the variable unset whatever it held before, so the next test starts from the default
  // command.
  ~PrintCommandGuard() { unsetenv(kPrintCommandVariable); }
};

class RunReportTest : public testing::ReportFixture {
 protected:
  // The busy check runs after every report, so refused and failed runs must also end the busy
  // state.
  void Run(ReportTarget target, ReportType type = ReportType::kNamesByName, int p = 53) {
    ReportToDevice(session_, prompter_, target, type, p, kDate);
    EXPECT_FALSE(prompter_.busy());
  }
  std::string ReportPath() const { return dir_.File("D.rpt"); }
  ScriptedPrompter prompter_;
};

TEST_F(RunReportTest, FileReportWithProgressAndCrLf) {
  Open({{"GAMES", 360, {{"\\", {{"A.EXE", DosDate(1991, 3, 7)}}}}}});
  Run(ReportTarget::kFile);
  std::vector<std::string> expected = Progress("file");
  expected.push_back(kReportDone);
  EXPECT_EQ(prompter_.messages(), expected);
  const std::string bytes = ReadFileBytes(ReportPath());
  // 52 is the whole first line: 22 blanks, 28 characters of title and the CR LF.
  EXPECT_EQ(bytes.substr(0, 52), std::string(22, ' ') + "D.QBW Contents on 03-07-1992\r\n");
  EXPECT_NE(bytes.find("\r\n A.EXE         03/07/1991  GAMES          \r\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_EQ(bytes.find('\f'), std::string::npos);
  // 5 header, 53 body, 2 footer lines; no line end without its CR.
  size_t lines = 0, bare = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    ++lines;
    // Counts line feeds without a carriage return before them; the test on i keeps the first byte
    // from looking at index -1.
    bare += i == 0 || bytes[i - 1] != '\r';
  }
  EXPECT_EQ(lines, 60u);
  EXPECT_EQ(bare, 0u);
}

TEST_F(RunReportTest, FileNameKeepsTheSpellingOnDisk) {
  const struct {
    const char* on_disk;
    const char* asked;
    const char* report;
  } cases[] = {{"sample.qbw", "SAMPLE.QBW", "sample.rpt"},
               {"SAMPLE.QBW", "SAMPLE.QBW", "SAMPLE.rpt"},
               {"my.cat.qbw", "my.cat.qbw", "my.rpt"}};
  // The files pile up in one directory. On a case-sensitive file system the second pass finds both
  // spellings, and the exact one must win. The third shows that the name is cut at its first dot,
  // not its last.
  for (const auto& c : cases) {
    WriteFileBytes(dir_.File(c.on_disk), "");
    DatabaseSession session;
    session.database_directory = dir_.path().string();
    session.database_path = dir_.File(c.asked);
    EXPECT_EQ(ReportFileName(session), dir_.File(c.report)) << c.on_disk;
  }
  DatabaseSession root;
  root.database_directory = "";
  root.database_path = "/SAMPLE.QBW";
  // A database directly in the root must give one leading slash, not two or none.
  EXPECT_EQ(ReportFileName(root), "/SAMPLE.rpt");
}

// The order is that of the column text, not of the amount. In " 1457K", "  720K" and "   20M" a
// digit sorts above a blank, so descending order puts 1457K first and the largest disk, 20000,
// last.
TEST_F(RunReportTest, TypeFivePrintsDescendingTextOrder) {
  Open({{"A", 720}, {"B", 20000}, {"C", 1457}});
  Run(ReportTarget::kFile, ReportType::kDisksBySpace, 1);
  const std::string bytes = ReadFileBytes(ReportPath());
  const size_t k1457 = bytes.find(" 1457K"), k720 = bytes.find("  720K"), m20 = bytes.find("20M");
  // npos is the largest size_t, so without this check a missing 20M would satisfy the last
  // comparison.
  ASSERT_NE(m20, std::string::npos);
  EXPECT_LT(k1457, k720);
  EXPECT_LT(k720, m20);
}

TEST_F(RunReportTest, EmptyDatabaseAndNoDatabaseAsk) {
  Open({{testing::kDeleted}});
  // Both answers are queued before the first run, one for each message box.
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk);
  Run(ReportTarget::kFile);
  session_.database_name.clear();
  Run(ReportTarget::kPrinter);
  ASSERT_EQ(prompter_.MessageBoxes().size(), 2u);
  for (const auto& box : prompter_.MessageBoxes()) {
    EXPECT_EQ(box.text, kReportEmpty);
    EXPECT_EQ(box.title, "Message");
    EXPECT_EQ(box.icon, Icon::kQuestion);
  }
  // The question comes instead of the progress texts, so nothing has been announced or started.
  EXPECT_TRUE(prompter_.messages().empty());
}

TEST_F(RunReportTest, NoBodyLinesRefusesWithoutWriting) {
  Open(NumberedDisks(1, 3));
  Run(ReportTarget::kFile, ReportType::kNamesByName, 0);
  EXPECT_EQ(prompter_.Message(), kNoBodyLines);
  // Only the database is there: neither a report nor a partial file was left behind.
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"D.QBW"});
}

TEST_F(RunReportTest, FailedWriteKeepsThePreviousReport) {
  Open(NumberedDisks(10, 3000));  // over a megabyte: more than one write
  WriteFileBytes(ReportPath(), "previous report");
  int writes = 0;
  {
    // Fault number 0 fails nothing. This run only counts the calls and leaves the complete report
    // to compare with later.
    WriteFaults counting("D.rpt", 0, WriteFaults::Mode::kFail);
    Run(ReportTarget::kFile);
    writes = counting.count();
  }
  ASSERT_GT(writes, 2);
  const std::string complete = ReadFileBytes(ReportPath());
  for (int n = 1; n <= writes; ++n) {
    // The old report is put back before the fault object exists, so this write cannot be the one
    // that fails.
    WriteFileBytes(ReportPath(), "previous report");
    WriteFaults faults("D.rpt", n, WriteFaults::Mode::kFail);
    Run(ReportTarget::kFile);
    EXPECT_EQ(prompter_.Message(), kDeviceError) << n;
    EXPECT_EQ(ReadFileBytes(ReportPath()), "previous report") << n;
    // The exact listing also catches a partial output file left under another name.
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"D.QBW", "D.rpt"})) << n;
  }
  // After all the failures an undisturbed run must still give the same bytes.
  Run(ReportTarget::kFile);
  EXPECT_EQ(ReadFileBytes(ReportPath()), complete);
}

TEST_F(RunReportTest, LargeReportWrittenBackWhileMadeFailsWhole) {
  Open(NumberedDisks(110, 2000));  // about 9 MB: made durable in part while it is written
  WriteFileBytes(ReportPath(), "previous report");
  std::string calls;
  {
    WriteFaults counting("D.rpt", 0, WriteFaults::Mode::kFail);
    Run(ReportTarget::kFile);
    calls = counting.calls();
  }
  EXPECT_EQ(prompter_.Message(), kReportDone);
  const std::string complete = ReadFileBytes(ReportPath());
  // Keeps the case meaningful: if the fixture shrank below 8 MiB, the report might no longer be
  // large enough for the early write-back.
  ASSERT_GT(complete.size(), size_t{8} << 20);
  ASSERT_EQ(calls.back(), 's');
  // The sync before the file is named, after the write-back began.
  WriteFileBytes(ReportPath(), "previous report");
  // calls holds one letter for each call, so its length is the number of the last one, the sync
  // checked above.
  WriteFaults faults("D.rpt", static_cast<int>(calls.size()), WriteFaults::Mode::kFail);
  Run(ReportTarget::kFile);
  EXPECT_EQ(prompter_.Message(), kDeviceError);
  EXPECT_EQ(ReadFileBytes(ReportPath()), "previous report");
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"D.QBW", "D.rpt"}));
}

TEST_F(RunReportTest, FileThatCannotBeMadeIsADeviceError) {
  Open(NumberedDisks(1, 3));
  // The report goes into the database directory, so a directory that does not exist makes creating
  // the file fail.
  session_.database_directory = dir_.File("missing");
  Run(ReportTarget::kFile);
  EXPECT_EQ(prompter_.Message(), kDeviceError);
}

TEST_F(RunReportTest, PrinterGetsPagesWithFormFeeds) {
  Open(NumberedDisks(1, 5));
  const std::string out = dir_.File("printed");
  // The command reads the report from its standard input; the quotes keep the shell from splitting
  // the path.
  PrintCommandGuard command("cat > '" + out + "'");
  Run(ReportTarget::kPrinter, ReportType::kNamesByName, 2);
  std::vector<std::string> expected = Progress("print");
  expected.push_back(kReportDone);
  EXPECT_EQ(prompter_.messages(), expected);
  const std::string printed = ReadFileBytes(out);
  // A form feed ends each of the two pages, the last included, unlike the file report, which has
  // none.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 2);
  EXPECT_EQ(printed.back(), '\f');
  EXPECT_NE(printed.find("Page 1 of 2\r\n\f" + std::string(22, ' ') + "D.QBW"), std::string::npos);
}

TEST_F(RunReportTest, PrintCommandFailuresAreDeviceErrors) {
  Open(NumberedDisks(10, 1000));                        // more than a pipe holds
  const char* commands[] = {"exit 1",                   // stops reading at once
                            "cat > /dev/null; exit 2",  // reads all, then fails
                            "no-such-print-command-here"};
  // With the first command the writer meets a closed pipe, and the SIGPIPE this raises would by
  // default end the process. With the second every write succeeds, so only the exit status shows
  // the failure.
  for (const char* c : commands) {
    PrintCommandGuard command(c);
    Run(ReportTarget::kPrinter);
    EXPECT_EQ(prompter_.Message(), kDeviceError) << c;
  }
}

TEST(PrintCommandTest, DefaultsToLp) {
  unsetenv(kPrintCommandVariable);
  EXPECT_EQ(PrintCommand(), "lp");
  // A variable that is set but empty counts as not set.
  setenv(kPrintCommandVariable, "", 1);
  EXPECT_EQ(PrintCommand(), "lp");
  setenv(kPrintCommandVariable, "lpr -P office", 1);
  EXPECT_EQ(PrintCommand(), "lpr -P office");
  unsetenv(kPrintCommandVariable);
}

}  // namespace
}  // namespace qb
