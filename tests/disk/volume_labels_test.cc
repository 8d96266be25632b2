/*
 * Drives the labelling commands with scripted answers and checks both the dialogs shown and the
 * label that ends up on the image. LabelDisks loops over diskettes: it asks for one, shows the
 * present label, takes a new one and returns to the first question with the result as a lead-in.
 * EnterDiskLabel handles a single diskette, checking what is typed and asking about names already
 * in the database, and SetLabel does the bare write. The prompter hands out its answers in the
 * order they were queued, so each script has to follow the dialogs exactly. Labels are read back
 * with mlabel, independently of the code under test.
 */
#include "disk/volume_labels.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/text.h"
#include "disk/disk_services.h"
#include "fat/fat_fixture.h"
#include "support/scripted_prompter.h"

namespace qb {
namespace {

using testing::FatImage;
using testing::Prompt;
using testing::ScriptedPrompter;

constexpr char kPara[] = "\r\n\r\n";
// The first question of LabelDisks. After a success the same text follows a lead-in naming the
// diskette just labelled, so the tests build both forms from it.
const std::string kPlace = std::string("Place a diskette in Drive A:.") + kPara +
                           "Select the OK button when ready or the Cancel button to quit.";

// Holds a temporary directory, a session and a prompter for each test. Tests that run several
// scripts make further prompters of their own, so that prompt counts start from zero.
class VolumeLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    session_.settings.data_drive = "A:";
    // Starts from an empty drive map: a drive exists only once a test maps it, which is why B:
    // fails in the last test.
    session_.drives.UseMap({});
  }
  // A changer of images in `box/`, mapped as A:.
  std::string Box() {
    // Mapping a directory instead of an image makes its files a stack of diskettes, used one after
    // another as the command asks for the next. The directory is created here, so Box has to run
    // before an image is written into it.
    const std::filesystem::path box = dir_.path() / "box";
    std::filesystem::create_directories(box);
    session_.drives.Map('A', {box.string()});
    return box.string();
  }
  // Disk names of the open database; `in_use` of them in use.
  void Database(const std::vector<std::string>& names, const std::vector<int16_t>& in_use) {
    session_.database.disks.clear();
    for (const std::string& name : names) {
      DiskRecord disk;
      disk.disk_name = PadRight(name, 11);
      session_.database.disks.push_back(disk);
    }
    // The numbers are slots counted from 1, not vector indexes: {2, 3} marks the second and third
    // names as in use.
    session_.database.in_use_order = in_use;
  }
  void ExpectClean(const std::string& image) {
    // Writing a label changes the image's file system, and a status of 0 means the checker accepts
    // the result. The streamed call runs the check again, but only when the expectation has
    // failed.
    EXPECT_EQ(testing::FsckCheck(image).status, 0) << testing::FsckCheck(image).output;
  }

  testing::TempDir dir_;
  Session session_;
  ScriptedPrompter prompter_;
};

TEST_F(VolumeLabelsTest, LabelDisksGoesThroughABoxOfDiskettes) {
  Box();
  FatImage first(dir_.File("box/1.img"), "OLD1", 720);
  FatImage second(dir_.File("box/2.img"), "", 1440);
  // One round takes three answers: OK to the place question, OK to re-label, and the text. Two
  // rounds and the final Cancel make the 7 prompts expected below.
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk).Typing("work1");
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk).Typing("Disk2");
  prompter_.Answering(Answer::kCancel);
  EXPECT_EQ(LabelDisks(session_, prompter_), CommandEnd::kFocusDiskList);

  const std::vector<Prompt>& p = prompter_.prompts();
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0].text, kPlace);
  EXPECT_EQ(p[0].title, "Label Diskette");
  EXPECT_EQ(p[0].buttons, Buttons::kOkCancel);
  EXPECT_EQ(p[1].text, std::string("This disk is labeled OLD1.") + kPara +
                           "Select OK to re-label or Cancel to abort.");
  EXPECT_EQ(p[1].title, "Re-Label Diskette?");
  EXPECT_EQ(p[2].kind, Prompt::kInputBox);
  EXPECT_EQ(p[2].text, "Enter the new diskette label:");
  EXPECT_EQ(p[2].title, "Enter Diskette Volume Label");
  EXPECT_EQ(p[2].default_text, "");
  // The typed "work1" is reported and written in capitals. This prompt opens the second round, so
  // the success of one diskette is told in the question for the next.
  EXPECT_EQ(p[3].text, std::string("Prior diskette labeled WORK1 successfully.") + kPara + kPlace);
  EXPECT_EQ(p[4].text, std::string("This disk has no volume label.") + kPara +
                           "Select OK to re-label or Cancel to abort.");
  EXPECT_EQ(p[6].text, std::string("Prior diskette labeled DISK2 successfully.") + kPara + kPlace);
  // Cancel at the place question ends the command without a message, unlike Cancel at the re-label
  // question in the next test.
  EXPECT_EQ(prompter_.Message(), "");
  EXPECT_TRUE(prompter_.AllAnswersUsed());

  EXPECT_EQ(testing::MlabelShows(first.path()), "WORK1");
  EXPECT_EQ(testing::MlabelShows(second.path()), "DISK2");
  ExpectClean(first.path());
  ExpectClean(second.path());
}

TEST_F(VolumeLabelsTest, LabelDisksEndings) {
  FatImage image(dir_.File("a.img"), "KEEP", 720);
  session_.drives.Map('A', {image.path()});
  // Cancel at the re-label question.
  prompter_.Answering(Answer::kOk).Answering(Answer::kCancel);
  EXPECT_EQ(LabelDisks(session_, prompter_), CommandEnd::kFocusDiskList);
  EXPECT_EQ(prompter_.Message(), "Label function canceled.");
  EXPECT_EQ(testing::MlabelShows(image.path()), "KEEP");

  // A drive that cannot be read: one message, then the command ends.
  for (const char* path : {"missing.img", "junk.img"}) {
    testing::WriteFileBytes(dir_.File("junk.img"), std::string(5000, 'j'));
    session_.drives.Map('A', {dir_.File(path)});
    ScriptedPrompter prompter;
    prompter.Answering(Answer::kOk).Answering(Answer::kOk);
    EXPECT_EQ(LabelDisks(session_, prompter), CommandEnd::kStay);
    ASSERT_EQ(prompter.prompts().size(), 2u) << path;
    EXPECT_EQ(prompter.prompts()[1].text, "Error reading disk label.");
    EXPECT_EQ(prompter.prompts()[1].title, "Error reading disk label.");
    EXPECT_EQ(prompter.prompts()[1].buttons, Buttons::kOk);
  }
}

TEST_F(VolumeLabelsTest, LabelDisksOffersToTryAgainAfterAFailedWrite) {
  const std::string box = Box();
  FatImage good(dir_.File("box/1.img"), "", 720);
  FatImage locked(dir_.File("box/2.img"), "LOCKED", 720);
  // Without write permission the label can still be read, so the command gets as far as the write
  // before it fails.
  chmod(locked.path().c_str(), 0444);
  const std::string locked_bytes = testing::ReadFileBytes(locked.path());
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk).Typing("FIRST");
  prompter_.Answering(Answer::kOk).Answering(Answer::kOk).Typing("SECOND");
  prompter_.Answering(Answer::kOk);  // "Unable to write new volume label"
  prompter_.Answering(Answer::kOk);  // try again
  prompter_.Answering(Answer::kOk);  // the changer is empty now: drive not ready
  prompter_.Answering(Answer::kOk);  // "Error reading disk label."
  EXPECT_EQ(LabelDisks(session_, prompter_), CommandEnd::kStay);
  // Input boxes are not in this list, so the indexes differ from those of prompts(): 0 and 1
  // belong to the first diskette, 2 to 5 to the locked one, 6 and 7 to the empty drive.
  std::vector<Prompt> boxes = prompter_.MessageBoxes();
  ASSERT_EQ(boxes.size(), 8u);
  EXPECT_EQ(boxes[4].text,
            "Unable to write new volume label on disk.  Please check for Write Protect.");
  EXPECT_EQ(boxes[4].title, "Unable to Write Disk Label");
  EXPECT_EQ(boxes[5].text, std::string("An error occurred during the diskette label operation.") +
                               kPara + "Select OK to try again or Cancel to quit.");
  EXPECT_EQ(boxes[5].title, "Unable to Write Disk Label");
  EXPECT_EQ(boxes[5].buttons, Buttons::kOkCancel);
  EXPECT_EQ(boxes[6].text, kPlace) << "the lead-in is emptied after a failure";
  EXPECT_EQ(boxes[7].text, "Error reading disk label.");
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole disk images.
  EXPECT_TRUE(testing::ReadFileBytes(locked.path()) == locked_bytes);
  EXPECT_EQ(testing::MlabelShows(good.path()), "FIRST");

  // Cancel at the try-again question ends the command at once.
  session_.drives.Map('A', {locked.path()});
  ScriptedPrompter prompter;
  prompter.Answering(Answer::kOk).Answering(Answer::kOk).Typing("X");
  prompter.Answering(Answer::kOk).Answering(Answer::kCancel);
  EXPECT_EQ(LabelDisks(session_, prompter), CommandEnd::kStay);
  EXPECT_TRUE(prompter.AllAnswersUsed());
  EXPECT_EQ(prompter.Message(), "");
}

TEST_F(VolumeLabelsTest, EnterDiskLabelChecksWhatIsTyped) {
  FatImage image(dir_.File("e.img"), "BEFORE", 1440);
  session_.drives.Map('A', {image.path()});
  const std::string retry = "Or select Cancel to abort this function.";
  // The cases run in order on one image, so `written` depends on those before: the last two are
  // canceled and still expect the WORK2 of the third. Fourteen letters are cut to the first 11 and
  // accepted, while an inner space, a period or an empty text brings up a complaint.
  const struct {
    std::vector<std::string> typed;
    std::vector<Answer> answers;
    int error;
    const char* written;          // the label afterwards
    std::string first_complaint;  // "" when none
  } cases[] = {
      {{"work1"}, {}, 0, "WORK1", ""},
      {{"ABCDEFGHIJKLMN"}, {}, 0, "ABCDEFGHIJK", ""},
      {{"work 1", "work2"},
       {Answer::kRetry},
       0,
       "WORK2",
       std::string("WORK 1 is an invalid a disk label.  Select Retry to re-enter.") + kPara +
           retry},
      {{""},
       {Answer::kCancel},
       -1,
       "WORK2",
       std::string("Internal disk label must be at least 1 character long. Select Retry to "
                   "re-enter.") +
           kPara + retry},
      {{"A.B"},
       {Answer::kCancel},
       -1,
       "WORK2",
       std::string("A.B is an invalid a disk label.  Select Retry to re-enter.") + kPara + retry},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter;
    for (const std::string& t : c.typed) prompter.Typing(t);
    for (Answer a : c.answers) prompter.Answering(a);
    std::string label;
    EXPECT_EQ(EnterDiskLabel(session_, prompter, "Prompt:", label), c.error) << c.typed[0];
    // The label handed back is checked only on success, and it comes padded to 11 characters,
    // unlike the trimmed form mlabel shows.
    if (c.error == 0) {
      EXPECT_EQ(label, PadRight(c.written, 11));
    }
    EXPECT_EQ(testing::MlabelShows(image.path()), c.written) << c.typed[0];
    EXPECT_TRUE(prompter.AllAnswersUsed()) << c.typed[0];
    // The accepted cases end here, as they have no complaint box to look at.
    if (c.first_complaint.empty()) continue;
    const std::vector<Prompt>& p = prompter.prompts();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[0].text, "Prompt:");
    // The bell comes between the input box and the complaint, which puts the complaint at index 2.
    EXPECT_EQ(p[1].kind, Prompt::kBell);
    EXPECT_EQ(p[2].text, c.first_complaint);
    EXPECT_EQ(p[2].title, "Invalid Diskette Label");
    EXPECT_EQ(p[2].icon, Icon::kQuestion);
    EXPECT_EQ(p[2].buttons, Buttons::kRetryCancel);
  }
  ExpectClean(image.path());
}

TEST_F(VolumeLabelsTest, EnterDiskLabelAsksAboutLabelsInUse) {
  FatImage image(dir_.File("d.img"), "", 720);
  session_.drives.Map('A', {image.path()});
  // WORK1 and ABCDEFGHIJK are in use; OTHER and SPARE have a slot but are not.
  Database({"OTHER", "WORK1", "ABCDEFGHIJK", "SPARE"}, {2, 3});
  const std::string question =
      std::string("WORK1 duplicates a disk volume label in the current database.") + kPara +
      "Do you still want to use it?";
  // No: asked again; a name that is only in a slot not in use asks nothing.
  prompter_.Typing("work1").Answering(Answer::kNo).Typing("SPARE");
  std::string label;
  EXPECT_EQ(EnterDiskLabel(session_, prompter_, "P", label), 0);
  EXPECT_EQ(label, "SPARE      ");
  // Input box, question, input box: No leads straight back to typing, and SPARE is then taken
  // without a question.
  ASSERT_EQ(prompter_.prompts().size(), 3u);
  EXPECT_EQ(prompter_.prompts()[1].text, question);
  EXPECT_EQ(prompter_.prompts()[1].title, "You Entered A Duplicate Label!");
  EXPECT_EQ(prompter_.prompts()[1].buttons, Buttons::kYesNo);
  // Yes writes it anyway.
  ScriptedPrompter yes;
  yes.Typing("WORK1").Answering(Answer::kYes);
  EXPECT_EQ(EnterDiskLabel(session_, yes, "P", label), 0);
  EXPECT_EQ(testing::MlabelShows(image.path()), "WORK1");
  // The whole typed text is compared, not the 11 characters written.
  ScriptedPrompter longer;
  // Twelve letters differ from the 11-letter name in slot 3, so only the input box appears, and
  // the text is cut to 11 letters when written.
  longer.Typing("ABCDEFGHIJKL");
  EXPECT_EQ(EnterDiskLabel(session_, longer, "P", label), 0);
  EXPECT_EQ(longer.prompts().size(), 1u);
  EXPECT_EQ(testing::MlabelShows(image.path()), "ABCDEFGHIJK");
}

TEST_F(VolumeLabelsTest, EnterDiskLabelReportsAFailedWrite) {
  // The locked image is made in both rounds, but in the second the drive points to a file that
  // does not exist. Both failures give the same message, and the locked image has to keep its
  // label either way.
  for (const char* path : {"locked.img", "missing.img"}) {
    FatImage image(dir_.File("locked.img"), "LOCKED", 720);
    chmod(image.path().c_str(), 0444);
    session_.drives.Map('A', {dir_.File(path)});
    ScriptedPrompter prompter;
    prompter.Typing("NEW").Answering(Answer::kOk);
    std::string label;
    // Only a nonzero result is required here, as the two causes need not give the same code.
    EXPECT_NE(EnterDiskLabel(session_, prompter, "P", label), 0) << path;
    ASSERT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[1].text,
              "Unable to write new volume label on disk.  Please check for Write Protect.");
    EXPECT_EQ(prompter.prompts()[1].title, "Unable to Write Disk Label");
    EXPECT_EQ(testing::MlabelShows(image.path()), "LOCKED");
    // Removed so that the next round builds its image afresh and does not meet one left read-only.
    std::filesystem::remove(image.path());
  }
}

TEST_F(VolumeLabelsTest, SetLabelLeavesTheCurrentDirectoryAsItWas) {
  FatImage image(dir_.File("s.img"), "", 1440);
  image.Directory("GAMES").Directory("GAMES/SAVE");
  session_.drives.Map('A', {image.path()});
  // Tried from a nested directory and from the root: the label is an entry in the root directory,
  // and writing it must not leave the drive's current directory changed.
  for (const char* where : {"A:\\GAMES\\SAVE", "A:\\"}) {
    ASSERT_EQ(ChangeDirectory(session_.drives, where), 0);
    std::string before;
    CurrentDirectory(session_.drives, "A:", before);
    // SetLabel is given the name already padded to 11 characters; the typing rules of
    // EnterDiskLabel are not involved.
    EXPECT_EQ(SetLabel(session_.drives, 'A', "SETLABEL   "), 0);
    std::string after;
    CurrentDirectory(session_.drives, "A:", after);
    EXPECT_EQ(after, before);
  }
  EXPECT_EQ(testing::MlabelShows(image.path()), "SETLABEL");
  EXPECT_NE(SetLabel(session_.drives, 'B', "SETLABEL   "), 0);
}

}  // namespace
}  // namespace qb
