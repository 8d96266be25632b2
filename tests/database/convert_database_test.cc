/*
 * Checks that a database in the old layout is recognised on opening, offered for conversion and
 * rewritten in the current layout, with the old file kept under a second name. The fixture writes
 * old bytes to a temporary directory, scripts the answers and calls OpenDatabase, so the prompts
 * are tested along with the conversion; the byte-for-byte test calls ConvertDatabase directly.
 * Successful conversions are judged by the reopened session or the new file's bytes. Failures are
 * judged by the message boxes, the names left in the directory and the old file, which must keep
 * its bytes.
 */
#include "database/convert_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "database/disk_block.h"
#include "database/fixture_bytes.h"
#include "database/open_database.h"
#include "platform/host/binary_file.h"
#include "support/failing_writes.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace qb {
namespace {

using testing::BuildOldDatabase;
using testing::Bytes;
using testing::OldFixtureDisk;
using testing::ScriptedPrompter;

constexpr char kPara[] = "\r\n\r\n";

// The last three characters of the file name are replaced whatever they are, in either case, and
// the directory is never cut into: "ab" has only two, so the whole name becomes QBZ.
TEST(ConversionNames, LastThreeCharactersOfTheName) {
  struct Case {
    const char* path;
    const char* kept;
  } cases[] = {{"/data/DISKS.QBW", "/data/DISKS.QBZ"},
               {"disks.qbw", "disks.QBZ"},
               {"/DISKS.QBW", "/DISKS.QBZ"},
               {"/data/ab", "/data/QBZ"}};
  for (const Case& c : cases) EXPECT_EQ(KeptCopyPath(c.path), c.kept);
}

class ConvertTest : public ::testing::Test {
 protected:
  // Writes an old database and opens it, answering the conversion question with `answer`.
  bool OpenOld(const std::string& bytes, Answer answer) {
    testing::WriteFileBytes(path_, bytes);
    session_.database_path = path_;
    session_.database_name = "OLD.QBW";
    // Both answers must be queued before opening: the first goes to the conversion question, the
    // OK to the box that follows it, whether that reports success, failure or a declined
    // conversion.
    prompter_.Answering(answer).Answering(Answer::kOk);
    return OpenDatabase(session_, prompter_);
  }

  std::string Question() const {
    return "Unable to open database " + path_ + "." + kPara +
           "It appears that this database is from an earlier version of Quillbox." + kPara +
           "Do you want to convert this database to the format required for this version of "
           "Quillbox?" +
           kPara +
           "(If you respond Yes your old database will be saved with extension QBW changed to "
           "QBZ.)";
  }

  // Expects that OpenOld was answered Yes, so box 0 is the question and box 1 the error. The bell
  // is not among the message boxes.
  void ExpectConversionFailed() {
    const std::vector<testing::Prompt> boxes = prompter_.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "Error encountered converting database " + path_ + "." + kPara +
                                 "Check for disk full, corrupted database, etc." + kPara +
                                 "Please select a different database for use.");
    EXPECT_EQ(boxes[1].title, "Quillbox Database Error");
    EXPECT_EQ(boxes[1].icon, Icon::kExclamation);
    EXPECT_EQ(prompter_.Message(), "Error converting database " + path_ + ".");
    // An empty name shows that the session did not stay on the database that failed to convert.
    EXPECT_EQ(session_.database_name, "");
    // OLD.QBZ is allowed because one test plants a file there itself. Tests in which no kept copy
    // may remain check that on their own.
    for (const std::string& name : dir_.Names()) {
      EXPECT_TRUE(name == "OLD.QBW" || name == "OLD.QBZ") << name << " left behind";
    }
  }

  testing::TempDir dir_;
  std::string path_ = dir_.File("OLD.QBW");
  DatabaseSession session_;
  ScriptedPrompter prompter_;
};

TEST_F(ConvertTest, PacksTheDisksInUseAndKeepsCommentsAndTheOldFile) {
  // Indexes start at 0 here and slots at 1, so the disks in use sit in slots 2, 7 and 30 of 40.
  // Converted, they must fill slots 1 to 3 in the same order, and the deleted entry must not take
  // a slot.
  std::vector<OldFixtureDisk> disks(40);
  disks[1] = {"SECOND", 720, {{"B.TXT", "note for b"}, {"A.EXE"}}};
  disks[6] = {"SEVENTH", -1, {{"ONE.DOC", "x"}}};
  disks[29] = {"THIRTIETH", 12345, {{"Z1"}, {"Z2", "last"}, {"Z3"}}};
  disks[3].name = testing::kDeleted;
  const std::string old = BuildOldDatabase(40, disks);
  ASSERT_TRUE(OpenOld(old, Answer::kYes));

  const std::vector<testing::Prompt>& prompts = prompter_.prompts();
  // The bell, the question and the closing information box, in that order.
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0].kind, testing::Prompt::kBell);
  EXPECT_EQ(prompts[1].text, Question());
  EXPECT_EQ(prompts[1].title, "Quillbox Database Error");
  EXPECT_EQ(prompts[1].buttons, Buttons::kYesNo);
  EXPECT_EQ(prompts[1].icon, Icon::kQuestion);
  const std::string title = "Database " + path_ + " converted O.K.";
  EXPECT_EQ(prompts[2].title, title);
  EXPECT_EQ(prompts[2].text,
            "Database " + path_ +
                " has been successfully converted to the format required by this version of "
                "Quillbox for DOS." +
                kPara + "The old database " + path_ + " has been given the extension QBZ." + kPara +
                "Quillbox for DOS will now open database " + path_ + ".");
  EXPECT_EQ(prompts[2].icon, Icon::kInformation);
  EXPECT_EQ(prompter_.messages(),
            (std::vector<std::string>{
                "Converting the database " + path_ + " to new format." + kPara + "Please wait...",
                title}));
  EXPECT_FALSE(prompter_.busy());

  Database& db = session_.database;
  EXPECT_EQ(db.slot_count, 40);
  EXPECT_EQ(db.in_use_order, (std::vector<int16_t>{1, 2, 3}));
  EXPECT_EQ(db.dead_file_records, 0);
  EXPECT_EQ(db.dead_bytes, 0);
  EXPECT_EQ(db.wasted_space_percentage, 0);
  // Two files, one and three on the three disks.
  EXPECT_EQ(db.total_file_records, 6);
  EXPECT_EQ(db.disk(1).disk_name, "SECOND     ");
  EXPECT_EQ(db.disk(2).free_space, -1);
  EXPECT_EQ(db.disk(3).free_space, 12345);
  // Packing moves the disks but keeps all 40 slots, so 4 to 40 must be never used.
  for (int k = 4; k <= 40; ++k) EXPECT_EQ(db.disk(k).disk_name, testing::kNeverUsed) << k;

  const LoadedDisk first = LoadDisk(db, 1);
  // The old layout lists files without directories, so a converted disk gets one root directory
  // holding them all.
  ASSERT_EQ(first.directories.size(), 1u);
  EXPECT_EQ(first.directories[0].Path(), "\\");
  EXPECT_EQ(first.files[0].file_name, "B.TXT       ");
  EXPECT_EQ(first.files[1].file_name, "A.EXE       ");
  EXPECT_EQ(ReadComment(db, first.files[0].comment_position), "note for b");
  // Position 0 stands for a file without a comment.
  EXPECT_EQ(first.files[1].comment_position, 0);
  // The old entries carry no date or time. The OR is 0 only when both fields are 0.
  for (const FileRecord& f : first.files) EXPECT_EQ(f.file_date | f.file_time, 0);
  EXPECT_EQ(ReadComment(db, LoadDisk(db, 3).files[1].comment_position), "last");

  EXPECT_EQ(testing::ReadFileBytes(KeptCopyPath(path_)), old);
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"OLD.QBW", "OLD.QBZ"}));
}

// The converted file byte for byte: header, table, blocks in slot order, then the comments; a
// disk without files gets no block, and a comment of length 0 is dropped.
TEST_F(ConvertTest, ConvertedLayoutByteForByte) {
  // An old slot takes 11 + 4 + 2 + 2 = 19 bytes, so three end at byte 10 + 57 = 67 and the data
  // starts at position 68, counting from 1. Two file entries of 16 bytes follow, which puts the
  // first comment at 100. It takes 2 + 5 bytes, so the empty one is at 107.
  Bytes old;
  old.I16(3).I32(9).I32(9);
  old.Text(testing::kNeverUsed, 11).I32(0).I16(0).I16(0);
  old.Text("DISK2", 11).I32(68).I16(2).I16(720);
  old.Text("EMPTY", 11).I32(0).I16(0).I16(5);
  ASSERT_EQ(old.NextPosition(), 68);
  old.Text("F1", 12).I32(100).Text("F2", 12).I32(107);
  old.I16(5).Raw("hello").I16(0);
  testing::WriteFileBytes(path_, old.str());
  ConvertDatabase(path_);

  Bytes expected;
  // The two counters, 9 in the old header, start again at 0.
  expected.I16(3).I32(0).I32(0);
  // New slots take 33 bytes, so the first block is at 10 + 99 + 1 = 110. It takes 5 bytes for the
  // directory and 2 x 20 for the files, so the comment lands at 155. EMPTY also records 155, the
  // next free position, although no block is written for it.
  expected.Text("DISK2", 11).Text("", 10).I16(720).I32(2).I16(1).I32(110);
  expected.Text("EMPTY", 11).Text("", 10).I16(5).I32(0).I16(0).I32(155);
  expected.Text(testing::kNeverUsed, 11).Text("", 10).I16(0).I32(0).I16(0).I32(-1);
  ASSERT_EQ(expected.NextPosition(), 110);
  expected.I16(2).I16(1).Raw("\\");
  expected.Text("F1", 12).I16(0).I16(0).I32(155);
  expected.Text("F2", 12).I16(0).I16(0).I32(0);
  expected.I16(5).Raw("hello");
  EXPECT_EQ(testing::ReadFileBytes(path_), expected.str());
}

// Declining still brings a second box, and neither the file nor the directory may show any trace
// of a conversion.
TEST_F(ConvertTest, NoLeavesTheFileAlone) {
  const std::string old = BuildOldDatabase(5, {{"A", 1, {{"F"}}}});
  EXPECT_FALSE(OpenOld(old, Answer::kNo));
  const std::vector<testing::Prompt> boxes = prompter_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Please select a different database for use.");
  EXPECT_EQ(boxes[1].icon, Icon::kExclamation);
  EXPECT_EQ(session_.database_name, "");
  EXPECT_EQ(testing::ReadFileBytes(path_), old);
  EXPECT_FALSE(FileExists(KeptCopyPath(path_)));
}

// The name for the kept copy is already in use. The conversion has to fail rather than overwrite
// that file, and both files must keep their bytes.
TEST_F(ConvertTest, TakenQbzNameFailsAndKeepsTheOldDatabase) {
  const std::string old = BuildOldDatabase(5, {{"A", 1, {{"F", "c"}}}});
  testing::WriteFileBytes(KeptCopyPath(path_), "someone else's");
  EXPECT_FALSE(OpenOld(old, Answer::kYes));
  ExpectConversionFailed();
  EXPECT_EQ(testing::ReadFileBytes(path_), old);
  EXPECT_EQ(testing::ReadFileBytes(KeptCopyPath(path_)), "someone else's");
}

TEST_F(ConvertTest, CommentOutsideTheFileFailsTheConversion) {
  Bytes old;
  old.Raw(BuildOldDatabase(2, {{"A", 1, {{"F"}}}}));
  // Skips the 10-byte header, two slots of 19 bytes and the 12-byte file name. The slots and the
  // file list still fit, so the question is asked and the error appears only during conversion.
  old.PatchI32(10 + 38 + 12, 99999);  // the comment position of F
  EXPECT_FALSE(OpenOld(old.str(), Answer::kYes));
  ExpectConversionFailed();
  EXPECT_EQ(testing::ReadFileBytes(path_), old.str());
  EXPECT_FALSE(FileExists(KeptCopyPath(path_)));
}

// A link or a file planted under the name earlier versions gave the temporary file is
// neither followed nor touched.
TEST_F(ConvertTest, APlantedTemporaryNameIsLeftAlone) {
  testing::WriteFileBytes(dir_.File("victim"), "keep me");
  ASSERT_EQ(symlink(dir_.File("victim").c_str(), dir_.File("OLD.&&&").c_str()), 0);
  const std::string old = BuildOldDatabase(2, {{"A", 1, {{"F", "c"}}}});
  ASSERT_TRUE(OpenOld(old, Answer::kYes));
  EXPECT_EQ(session_.database.disks_in_use_count, 1);
  EXPECT_EQ(testing::ReadFileBytes(dir_.File("victim")), "keep me");
  // Checks the link itself as well as its target: replacing the link would leave the target's
  // bytes intact and go unnoticed above.
  EXPECT_EQ(std::filesystem::read_symlink(dir_.File("OLD.&&&")), dir_.File("victim"));
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"OLD.&&&", "OLD.QBW", "OLD.QBZ", "victim"}));
}

// A write that fails part way leaves the old database and nothing else.
TEST_F(ConvertTest, AFailedWriteLeavesNoCopy) {
  const std::string old = BuildOldDatabase(40, {{"A", 1, {{"F", std::string(300, 'c')}}}});
  {
    // The old file takes 10 + 40 x 19 + 16 + 302 = 1088 bytes, while 40 new slots alone need 10 +
    // 40 x 33 = 1330.
    testing::FileSizeLimit limit(1200);  // the old file fits, the new table does not
    EXPECT_FALSE(OpenOld(old, Answer::kYes));
  }
  ExpectConversionFailed();
  EXPECT_EQ(testing::ReadFileBytes(path_), old);
  EXPECT_EQ(dir_.Names(), std::vector<std::string>{"OLD.QBW"});
}

TEST_F(ConvertTest, EmptyOldDatabaseConverts) {
  ASSERT_TRUE(OpenOld(BuildOldDatabase(2, {}), Answer::kYes));
  EXPECT_EQ(session_.database.slot_count, 2);
  EXPECT_EQ(session_.database.disks_in_use_count, 0);
  // The header and two slots of 33 bytes, with no data after them.
  EXPECT_EQ(testing::ReadFileBytes(path_).size(), 10u + 66u);
}

TEST_F(ConvertTest, AFileFittingNeitherLayoutIsNotOfferedForConversion) {
  // Slots that fit the old layout, but a file list running past the end.
  Bytes old;
  old.Raw(BuildOldDatabase(2, {{"A", 1, {{"F"}}}}));
  // The file count of the first slot comes after its 11-byte name and 4-byte position. 500 entries
  // of 16 bytes would need 8000 bytes in a file of 64.
  old.PatchI16(10 + 15, 500);
  testing::WriteFileBytes(path_, old.str());
  session_.database_path = path_;
  // OpenOld is not used because it queues an answer to the conversion question, which must not be
  // asked here. The single box below is the plain error.
  prompter_.Answering(Answer::kOk);
  EXPECT_FALSE(OpenDatabase(session_, prompter_));
  ASSERT_EQ(prompter_.MessageBoxes().size(), 1u);
  EXPECT_EQ(prompter_.MessageBoxes()[0].text, "Error opening or reading database " + path_ + "." +
                                                  kPara +
                                                  "Please select a different database for use.");
}

}  // namespace
}  // namespace qb
