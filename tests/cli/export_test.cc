// `export --csv` and `--json` of a catalogue of awkward texts, read back by real parsers:
// python3's csv module and nlohmann-json (and python3's json module for the JSON).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "database/fixture_bytes.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using Json = nlohmann::json;
using testing::FixtureDisk;

// DOS packs a date as years since 1980, month and day, from bits 9, 5 and 0 up: 11 stands for
// 1991.
const int kDate = (11 << 9) | (3 << 5) | 7;    // 1991-03-07
// Seconds are kept halved in the low five bits, so 3 reads back as 6.
const int kTime = (14 << 11) | (22 << 5) | 3;  // 14:22:06
// The years field is 64, as 0x8000 is 64 << 9, and 1980 + 64 gives 2044.
const int kLateDate = 0x8000 | (2 << 5) | 1;   // 2044: the File List shows no date

// Parses the CSV on standard input with python3's csv module and prints the rows as JSON.
constexpr char kCsvToJson[] =
    "import csv, io, json, sys\n"
    "text = sys.stdin.buffer.read().decode('utf-8')\n"
    "print(json.dumps(list(csv.reader(io.StringIO(text, newline=''), strict=True))))\n";
constexpr char kJsonRoundTrip[] =
    "import json, sys\n"
    "print(json.dumps(json.loads(sys.stdin.buffer.read().decode('utf-8'))))\n";

// Fills four of five slots with awkward cases: a disk whose texts need quoting or lie outside
// ASCII, a deleted disk, one of unknown free space (-1) and one without files. Texts go in as code
// page 437 bytes, \x81 for ü and \x07 for the bullet. MEMBER.TXT is given no date or time, unlike
// the archive before it.
class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    FixtureDisk awkward{"Q\"A,B",
                        360,
                        {{"\\", {{"A.EXE", kDate, kTime, "two\r\nlines, \"quoted\""}}},
                         {"\\SUB,DIR\\",
                          {{"\x81.TXT", kDate, kTime, "caf\x82 \x07"},
                           {"Z.ZIP", kDate, kTime},
                           {"MEMBER.TXT"},
                           {"\"Q\".TXT", kLateDate, kTime},
                           {"LONGNAME.TXT", kDate, kTime},
                           {"ABCDEFGH.T,\"", kDate, kTime}}}}};
    FixtureDisk unknown{"BIG", -1, {{"\\", {{"X"}}}}};
    FixtureDisk empty{"EMPTY", 0};
    testing::WriteFileBytes(
        path_, testing::BuildDatabase(5, {awkward, {testing::kDeleted}, unknown, empty}));
  }

  testing::CommandResult Export(const char* flag) {
    return testing::Run({testing::QuillboxBinary(), "export", path_, flag});
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("awk.qbw");
};

TEST_F(ExportTest, CsvIsRfc4180AndReadsBackFieldByField) {
  const testing::CommandResult r = Export("--csv");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.rfind("disk,directory,name,date,time,comment\r\n", 0), 0u);
  // The raw bytes are checked before parsing, because a parser would accept needless quotes as
  // well. A field with a comma, quote or line break is enclosed and its quotes doubled, so Q"A,B
  // becomes "Q""A,B", while a lone backslash stays bare.
  EXPECT_NE(r.output.find("\"Q\"\"A,B\",\\,A.EXE,1991-03-07,14:22:06,\"two\r\nlines, "
                          "\"\"quoted\"\"\"\r\n"),
            std::string::npos)
      << r.output;
  EXPECT_TRUE(r.output.ends_with("BIG,\\,X,,,\r\n"));

  // The script reads with strict=True, which turns malformed quoting into an exception and so into
  // a status other than 0.
  const testing::CommandResult parsed = testing::Run({"python3", "-c", kCsvToJson}, "", r.output);
  ASSERT_EQ(parsed.status, 0) << parsed.output;
  // Braces of six texts become JSON arrays in nlohmann-json; only a list made up wholly of pairs
  // that begin with a text becomes an object. The late-dated file loses its time along with its
  // date, though the time itself is valid.
  const Json want = {
      {"disk", "directory", "name", "date", "time", "comment"},
      {"Q\"A,B", "\\", "A.EXE", "1991-03-07", "14:22:06", "two\r\nlines, \"quoted\""},
      {"Q\"A,B", "\\SUB,DIR\\", "ü.TXT", "1991-03-07", "14:22:06", "café •"},
      {"Q\"A,B", "\\SUB,DIR\\", "Z.ZIP", "1991-03-07", "14:22:06", ""},
      {"Q\"A,B", "\\SUB,DIR\\", "MEMBER.TXT", "", "", ""},
      {"Q\"A,B", "\\SUB,DIR\\", "\"Q\".TXT", "", "", ""},
      {"Q\"A,B", "\\SUB,DIR\\", "LONGNAME.TXT", "1991-03-07", "14:22:06", ""},
      {"Q\"A,B", "\\SUB,DIR\\", "ABCDEFGH.T,\"", "1991-03-07", "14:22:06", ""},
      {"BIG", "\\", "X", "", "", ""},
  };
  EXPECT_EQ(Json::parse(parsed.output), want);
}

TEST_F(ExportTest, JsonHoldsTheSameTextsWithNulls) {
  const testing::CommandResult r = Export("--json");
  ASSERT_EQ(r.status, 0) << r.output;
  const Json file = {{"directory", "\\SUB,DIR\\"},
                     {"name", "MEMBER.TXT"},
                     {"date", nullptr},
                     {"time", nullptr},
                     {"comment", nullptr}};
  // The database name is the file's own in upper case, awk.qbw giving AWK.QBW. The deleted disk is
  // absent, unknown free space is null while 0 stays a number, and EMPTY appears with an empty
  // list though the CSV has no row for it.
  const Json want = {{"database", "AWK.QBW"},
                     {"disks",
                      {{{"name", "Q\"A,B"},
                        {"free_space", 360},
                        {"files",
                         {{{"directory", "\\"},
                           {"name", "A.EXE"},
                           {"date", "1991-03-07"},
                           {"time", "14:22:06"},
                           {"comment", "two\r\nlines, \"quoted\""}},
                          {{"directory", "\\SUB,DIR\\"},
                           {"name", "ü.TXT"},
                           {"date", "1991-03-07"},
                           {"time", "14:22:06"},
                           {"comment", "café •"}},
                          {{"directory", "\\SUB,DIR\\"},
                           {"name", "Z.ZIP"},
                           {"date", "1991-03-07"},
                           {"time", "14:22:06"},
                           {"comment", nullptr}},
                          file,
                          {{"directory", "\\SUB,DIR\\"},
                           {"name", "\"Q\".TXT"},
                           {"date", nullptr},
                           {"time", nullptr},
                           {"comment", nullptr}},
                          {{"directory", "\\SUB,DIR\\"},
                           {"name", "LONGNAME.TXT"},
                           {"date", "1991-03-07"},
                           {"time", "14:22:06"},
                           {"comment", nullptr}},
                          {{"directory", "\\SUB,DIR\\"},
                           {"name", "ABCDEFGH.T,\""},
                           {"date", "1991-03-07"},
                           {"time", "14:22:06"},
                           {"comment", nullptr}}}}},
                       {{"name", "BIG"},
                        {"free_space", nullptr},
                        {"files",
                         {{{"directory", "\\"},
                           {"name", "X"},
                           {"date", nullptr},
                           {"time", nullptr},
                           {"comment", nullptr}}}}},
                       {{"name", "EMPTY"}, {"free_space", 0}, {"files", Json::array()}}}}};
  EXPECT_EQ(Json::parse(r.output), want);
  const testing::CommandResult python =
      testing::Run({"python3", "-c", kJsonRoundTrip}, "", r.output);
  ASSERT_EQ(python.status, 0) << python.output;
  EXPECT_EQ(Json::parse(python.output), want);
}

TEST_F(ExportTest, ErrorsAndWrongArguments) {
  std::string bytes = testing::ReadFileBytes(path_);
  // The header takes 10 bytes and each of the five slots 33, so the first disk's block starts at
  // 175. Its first directory holds one file, so a count of nine no longer matches the data.
  bytes[10 + 33 * 5] = 9;  // the first entry count of the first disk
  testing::WriteFileBytes(path_, bytes);
  for (const char* flag : {"--csv", "--json"}) {
    const testing::CommandResult r = Export(flag);
    EXPECT_EQ(r.status, 1) << flag;
    EXPECT_NE(r.output.find("Error opening or reading database " + path_ + ".\n"),
              std::string::npos)
        << r.output;
  }
  const testing::CommandResult missing =
      testing::Run({testing::QuillboxBinary(), "export", dir_.File("none.qbw"), "--csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "Error opening or reading database " + dir_.File("none.qbw") + ".\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"export", path_}, {"export", path_, "--csv", "--json"}, {"export", "--csv"}}) {
    std::vector<std::string> argv = {testing::QuillboxBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    const testing::CommandResult r = testing::Run(argv);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.output.rfind("Usage: quillbox", 0), 0u) << r.output;
  }
}

// A catalogue of many disks, made in chunks on several threads: its rows as built here, in
// slot order, and a damaged disk far into it ends the output after the disks before it.
constexpr char kJsonToRows[] =
    "import json, sys\n"
    "document = json.loads(sys.stdin.buffer.read().decode('utf-8'))\n"
    "out = sys.stdout.buffer\n"
    "for disk in document['disks']:\n"
    "    out.write(('= %s %d\\r\\n' % (disk['name'], disk['free_space'])).encode())\n"
    "    for f in disk['files']:\n"
    "        fields = [disk['name'], f['directory'], f['name'], f['date'], f['time'], "
    "f['comment']]\n"
    "        out.write((','.join('' if x is None else x for x in fields) + '\\r\\n').encode())\n";

// Holds its disks in memory as the one source of both the database and the expected rows, so a
// test may alter disks_ before calling Export. Dates, comments and the number of files follow from
// the disk and file numbers, which makes every run the same.
class ManyDisksExportTest : public ::testing::Test {
 protected:
  static constexpr int kDisks = 2500;

  ManyDisksExportTest() {
    for (int k = 0; k < kDisks; ++k) {
      if (k % 97 == 5) {
        disks_.push_back({testing::kDeleted});
        continue;
      }
      char name[12];
      std::snprintf(name, sizeof name, "D%04d", k);
      FixtureDisk disk{name, k % 700, {}};
      // From no files to 40, in one or two directories (every third second one with a path
      // longer than most); every ninth file has a comment and every thirteenth no date.
      const int files = k % 41;
      // The first directory takes up to 21 files and the second the rest: 30 files split into 21
      // and 9, and exactly 21 leave the second directory empty.
      for (int d = 0; d < (files > 20 ? 2 : 1) && files > 0; ++d) {
        const std::string sub = "\\SUB" + std::to_string(k) + "\\";
        testing::FixtureDirectory directory{d == 0       ? "\\"
                                            : k % 3 == 0 ? sub + "A FOLDER WITH A LONGER NAME\\"
                                                         : sub,
                                            {}};
        for (int f = d * 21; f < std::min(files, d * 21 + 21); ++f) {
          // f stays below 41, so n is unique across the catalogue and each file name with it.
          // Adding n % 7 to the time moves the seconds field from 3 to at most 9, without a carry
          // into the minutes.
          const int n = k * 41 + f;
          directory.files.push_back({"F" + std::to_string(n) + ".TXT", n % 13 == 0 ? 0 : kDate,
                                     kTime + (n % 7),
                                     n % 9 == 0 ? "note " + std::to_string(n) : ""});
        }
        disk.directories.push_back(directory);
      }
      disks_.push_back(disk);
    }
  }

  // The CSV rows of disks[0, end), as the export writes them; with `disk_lines` each disk in
  // use first as "= NAME FREE_SPACE".
  std::string Rows(size_t end, bool disk_lines = false) const {
    std::string text;
    for (size_t k = 0; k < end; ++k) {
      if (disk_lines && disks_[k].name != testing::kDeleted) {
        text += "= " + disks_[k].name + " " + std::to_string(disks_[k].free_space) + "\r\n";
      }
      for (const testing::FixtureDirectory& directory : disks_[k].directories) {
        for (const testing::FixtureFile& file : directory.files) {
          char time[16];
          std::snprintf(time, sizeof time, "14:22:%02d", 2 * (file.time & 31));
          // Without a date the time is left empty too, hence the lone comma between two empty
          // fields. Nothing is quoted, as none of the built texts holds a comma, quote or line
          // break.
          text += disks_[k].name + "," + directory.path + "," + file.name + "," +
                  (file.date == 0 ? std::string(",") : std::string("1991-03-07,") + time) + "," +
                  file.comment + "\r\n";
        }
      }
    }
    return text;
  }

  testing::CommandResult Export(const char* flag) {
    // Writes the database anew from disks_ each time, which would wipe out bytes patched into the
    // file; the damaged disk test therefore starts the program itself. The three slots beyond the
    // disks are left unused.
    testing::WriteFileBytes(path_, testing::BuildDatabase(kDisks + 3, disks_));
    return testing::Run({testing::QuillboxBinary(), "export", path_, flag});
  }

  std::vector<FixtureDisk> disks_;
  testing::TempDir dir_;
  std::string path_ = dir_.File("many.qbw");
};

TEST_F(ManyDisksExportTest, RowsComeInSlotOrder) {
  const testing::CommandResult csv = Export("--csv");
  ASSERT_EQ(csv.status, 0);
  EXPECT_TRUE(csv.output == "disk,directory,name,date,time,comment\r\n" + Rows(disks_.size()))
      << "the CSV differs from the rows built here";

  // The JSON as the same rows under their disks, by python3's json module (nulls as empty
  // fields).
  const testing::CommandResult json = Export("--json");
  ASSERT_EQ(json.status, 0);
  // The script puts a line for each disk before its rows, so Rows is asked for those lines too,
  // and disks without files are checked as well.
  const testing::CommandResult rows = testing::Run({"python3", "-c", kJsonToRows}, "", json.output);
  ASSERT_EQ(rows.status, 0) << rows.output.substr(0, 500);
  EXPECT_TRUE(rows.output == Rows(disks_.size(), true))
      << "the JSON differs from the disks built here";
}

TEST_F(ManyDisksExportTest, ADamagedDiskEndsTheRowsBeforeIt) {
  const size_t damaged = 1234;
  ASSERT_GT(disks_[damaged].directories.size(), 0u);
  std::vector<testing::FixtureFile>& files = disks_[damaged].directories[0].files;
  files.erase(files.begin() + 1, files.end());
  // This run writes the file that is patched below and shows that it can be read before the
  // change.
  const testing::CommandResult good = Export("--csv");
  ASSERT_EQ(good.status, 0);
  // Its one directory of one file claims two files.
  std::string bytes = testing::ReadFileBytes(path_);
  // Finds the disk's block by adding up those before it: they start at 10 + 33 * 2503 = 82609, and
  // each directory takes 4 bytes, its path and 20 bytes a file. Disk 0 has no directory and disk 1
  // has one file in the root, 4 + 1 + 20 = 25, so disk 2 starts at 82634.
  int64_t block = 10 + 33 * int64_t{kDisks + 3};
  for (size_t k = 0; k < damaged; ++k) {
    for (const testing::FixtureDirectory& d : disks_[k].directories) {
      block += 4 + static_cast<int64_t>(d.path.size() + 20 * d.files.size());
    }
  }
  // Guards the sum above: a wrong offset would patch some other byte.
  ASSERT_EQ(bytes[block], 1);
  bytes[block] = 2;
  testing::WriteFileBytes(path_, bytes);
  const testing::CommandResult r =
      testing::Run({testing::QuillboxBinary(), "export", path_, "--csv"});
  EXPECT_EQ(r.status, 1);
  std::string output = r.output;
  const std::string message = "Error opening or reading database " + path_ + ".\n";
  // Takes the message out wherever it fell among the rows, so that what is left can be compared as
  // pure CSV.
  const size_t at = output.find(message);
  ASSERT_NE(at, std::string::npos) << output.substr(0, 200);
  output.erase(at, message.size());
  EXPECT_TRUE(output == "disk,directory,name,date,time,comment\r\n" + Rows(damaged))
      << "the rows before the damaged disk differ";
}

TEST_F(ExportTest, UnwritableOutputIsAnError) {
  // The program and the database go in as $0 and $1, so their paths need no quoting inside the
  // script text. Writing to /dev/full fails with no space left, and as standard output goes there,
  // the captured text holds just the error.
  const testing::CommandResult r = testing::Run(
      {"sh", "-c", "\"$0\" export \"$1\" --csv >/dev/full", testing::QuillboxBinary(), path_});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "quillbox: cannot write the output: No space left on device\n");
}

}  // namespace
}  // namespace qb
