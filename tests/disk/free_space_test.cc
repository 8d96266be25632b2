/*
 * Checks how an amount of free space is worded, then runs the whole Show Free Space command on
 * real FAT images. Shown() plays one run with scripted answers, checks both prompts and returns
 * the text of the last one. The tests compare that text with the free bytes mdir reports for the
 * same image. The drive map lives in session_, so a changer keeps its place from one run to the
 * next.
 */
#include "disk/free_space.h"

#include <gtest/gtest.h>

#include "base/numbers.h"
#include "fat/fat_fixture.h"
#include "support/scripted_prompter.h"

namespace qb {
namespace {

using testing::FatImage;
using testing::ScriptedPrompter;

TEST(FreeSpaceAmount, ThousandsRoundedHalfToEvenAndCapped) {
  // A tie goes to the even number: 1500 and 2500 both give 2, while 2501 gives 3. The largest
  // amount shown is 32767, so 32767500, which rounds to 32768, becomes ">32". The leading space
  // belongs to the amount, and a negative count is shown as 0.
  const struct {
    int32_t bytes;
    const char* amount;
  } cases[] = {{1500, " 2"},        {2500, " 2"},       {2501, " 3"},         {0, " 0"},
               {-1, " 0"},          {1213000, " 1213"}, {32767499, " 32767"}, {32767500, " >32"},
               {2147483647, " >32"}};
  for (const auto& c : cases) EXPECT_EQ(FreeSpaceAmount(c.bytes), c.amount) << c.bytes;
}

class FreeSpaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::PrepareFatTools();
    // The command takes its drive from this setting, and its texts name it.
    session_.settings.data_drive = "A:";
    session_.drives.UseMap({});
  }
  // The message Show Free Space ends with, after OK at its first question.
  std::string Shown() {
    // A new prompter for each run keeps the prompt count at 2 and index 0 at this run's first
    // question.
    ScriptedPrompter prompter;
    prompter.Answering(Answer::kOk).Answering(Answer::kOk);
    EXPECT_EQ(ShowFreeSpace(session_, prompter), CommandEnd::kStay);
    EXPECT_EQ(prompter.prompts().size(), 2u);
    EXPECT_EQ(prompter.prompts()[0].text,
              " Place a disk in Drive A:; select the O.K. button when ready or the Cancel "
              "button to quit.");
    EXPECT_EQ(prompter.prompts()[0].title, "Load Diskette to Find Free Space");
    EXPECT_EQ(prompter.prompts().back().title, "Diskette Free Space");
    return prompter.prompts().back().text;
  }
  // Rounds as the command does but leaves out the cap, so it suits only images with less than
  // 32767500 bytes free. For example, 362496 free bytes give "362".
  static std::string Thousands(const std::string& image) {
    return std::to_string(
        static_cast<int64_t>(RoundHalfEven(testing::MdirFreeBytes(image) / 1000.0)));
  }

  testing::TempDir dir_;
  Session session_;
};

TEST_F(FreeSpaceTest, ShowsLabelAndFreeSpaceOfTheDiskette) {
  FatImage labelled(dir_.File("a.img"), "WORK1", 1440);
  testing::FillSample(labelled);
  session_.drives.Map('A', {labelled.path()});
  EXPECT_EQ(Shown(), "The diskette in drive A: is labeled WORK1.  It has " +
                         Thousands(labelled.path()) + "K bytes of free space.");

  FatImage bare(dir_.File("b.img"), "", 360);
  session_.drives.Map('A', {bare.path()});
  EXPECT_EQ(Shown(), "The diskette in drive A: has no internal label.  It has " +
                         Thousands(bare.path()) + "K bytes of free space.");

  // The path is never created. The command still ends normally, with the no-label text and 0K.
  session_.drives.Map('A', {dir_.File("missing.img")});
  EXPECT_EQ(Shown(),
            "The diskette in drive A: has no internal label.  It has 0K bytes of free space.");

  const std::string big = dir_.File("big.img");
  // The size is in blocks of 1024 bytes, so the volume has 40960000 bytes, enough to pass the cap
  // even after its FATs and root directory are taken off.
  testing::RunOk({"mkfs.fat", "-C", "-F", "16", "-n", "HUGE", big, "40000"});
  session_.drives.Map('A', {big});
  EXPECT_EQ(Shown(), "The diskette in drive A: is labeled HUGE.  It has >32K bytes of free space.");
}

TEST_F(FreeSpaceTest, EachConfirmationTakesTheNextDisketteOfAChanger) {
  const std::filesystem::path box = dir_.path() / "box";
  std::filesystem::create_directory(box);
  FatImage(dir_.File("box/1.img"), "ONE", 720);
  FatImage(dir_.File("box/2.img"), "TWO", 720);
  session_.drives.Map('A', {box.string()});
  ScriptedPrompter cancel;
  cancel.Answering(Answer::kCancel);
  // Cancel ends the command at its first prompt and must not move the changer, so the next OK
  // still gets 1.img.
  EXPECT_EQ(ShowFreeSpace(session_, cancel), CommandEnd::kFocusDiskList);
  EXPECT_EQ(cancel.prompts().size(), 1u);
  EXPECT_NE(Shown().find("labeled ONE."), std::string::npos) << "Cancel loaded nothing";
  EXPECT_NE(Shown().find("labeled TWO."), std::string::npos);
  // The third OK runs past the last image, and the empty drive reads like an unlabelled diskette
  // with no space.
  EXPECT_NE(Shown().find("has no internal label.  It has 0K"), std::string::npos);
}

}  // namespace
}  // namespace qb
