#include "disk/drive_problem.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "catalog_fixture.h"
#include "disk/add_update_disks.h"
#include "disk/free_space.h"
#include "disk/volume_labels.h"
#include "support/diskette_images.h"

namespace qb {
namespace {

bool Held(const testing::ScriptedPrompter& prompter, const std::string& text) {
  const auto& messages = prompter.messages();
  return std::find(messages.begin(), messages.end(), text) != messages.end();
}

// Drive A: mapped to a device that is not there: each command keeps its own texts, and MESSAGE
// says what the drive is mapped to and why it cannot be read.
TEST(DriveProblem, EveryCommandThatFindsTheDriveUnreadableSaysWhy) {
  testing::CatalogFixture f;
  f.MapDriveA(f.dir.File("fd0"));
  const std::string why = "Drive A: is mapped to " + f.dir.File("fd0") + ", which does not exist.";

  f.prompter.Answering(Answer::kOk).Answering(Answer::kCancel).Answering(Answer::kCancel);
  AddUpdateDisks(f.session, f.prompter, f.window);
  EXPECT_EQ(f.prompter.MessageBoxes().at(1).title, "Unable to Read Volume Label");
  EXPECT_TRUE(Held(f.prompter, why));

  f.prompter = testing::ScriptedPrompter();
  f.prompter.Answering(Answer::kOk).Answering(Answer::kOk);
  ShowFreeSpace(f.session, f.prompter);
  EXPECT_EQ(f.prompter.MessageBoxes().at(1).text,
            "The diskette in drive A: has no internal label.  It has 0K bytes of free space.");
  EXPECT_EQ(f.prompter.Message(), why);

  f.prompter = testing::ScriptedPrompter();
  f.prompter.Answering(Answer::kOk).Answering(Answer::kOk);
  LabelDisks(f.session, f.prompter);
  EXPECT_EQ(f.prompter.MessageBoxes().at(1).text, "Error reading disk label.");
  EXPECT_EQ(f.prompter.Message(), why);
  EXPECT_TRUE(f.prompter.AllAnswersUsed());
}

// A readable diskette without a label is no drive problem: MESSAGE is left alone.
TEST(DriveProblem, ADisketteWithoutALabelIsNoDriveProblem) {
  testing::CatalogFixture f;
  testing::FatImage image(f.dir.File("bare.img"), "");
  f.MapDriveA(image.path());
  f.prompter.SetMessage("before");
  EXPECT_FALSE(NoteDriveProblem(f.session.drives, f.prompter, "A:"));
  f.prompter.Answering(Answer::kOk).Answering(Answer::kOk);
  ShowFreeSpace(f.session, f.prompter);
  EXPECT_EQ(f.prompter.Message(), "before");
}

}  // namespace
}  // namespace qb
