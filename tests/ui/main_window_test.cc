// The main window's menus and keys on the virtual screen: the menu tree, what is disabled in
// this build, the titles that empty the message box, the list keys that belong to one list
// only, the about box and leaving the program.
#include <gtest/gtest.h>

#include <set>

#include "platform/forms/menu_bar.h"
#include "ui/main_window_fixture.h"

namespace qb {
namespace {

using testing::FixtureDirectory;
using testing::FixtureDisk;
using testing::FixtureFile;

class MainWindowMenusTest : public testing::MainWindowTest {
 protected:
  void StartWithOneDisk() {
    Start(testing::BuildDatabase(
        3, {FixtureDisk("GAMES", 360, {FixtureDirectory{"\\", {FixtureFile("A.TXT")}}})}));
  }
  forms::MenuBar& Bar() { return window_->form().menu_bar(); }
  forms::Form* Shown(const std::string& name) {
    forms::Form* form = app_.active_form();
    return form != nullptr && form->name() == name ? form : nullptr;
  }
};

TEST_F(MainWindowMenusTest, TheMenuTreeWithCaptionsAndTheItemsNotInThisBuildDisabled) {
  StartWithOneDisk();
  std::vector<std::string> titles;
  for (const auto& menu : Bar().menus()) titles.push_back(menu->caption);
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Action", "&Search", "&Utilities",
                                              "&Configuration", "&Help"}));
  const struct {
    const char* item;
    const char* caption;
  } captions[] = {
      {"opendatabase", "&Open a Database"},
      {"updatedisks", "&Add/Update Disks   Ins"},
      {"report2file", "Report to &File     ^I"},
      {"deletefiles", "Delete &Files       Del"},
      {"sortdisksbyspace", "Sort Disknames by &Free Space  ^F"},
      {"help", "&Help\tF1"},
  };
  for (const auto& c : captions) {
    ASSERT_NE(Bar().FindItem(c.item), nullptr) << c.item;
    EXPECT_EQ(Bar().FindItem(c.item)->caption, c.caption);
  }
  const std::set<std::string> disabled = {};
  int items = 0;
  for (const auto& menu : Bar().menus()) {
    for (const auto& item : menu->items()) {
      if (item->separator) continue;
      ++items;
      EXPECT_EQ(item->enabled, disabled.count(item->name) == 0) << item->name;
    }
  }
  EXPECT_EQ(items, 25);
  EXPECT_TRUE(Bar().FindMenu("config")->enabled);
  EXPECT_TRUE(Control("FREEBTN").enabled());  // compress
  EXPECT_TRUE(Control("MAXBTN").enabled());   // expand
  EXPECT_TRUE(Control("DBBUTTON").enabled());
}

TEST_F(MainWindowMenusTest, ChoosingATitleEmptiesTheMessageBoxExceptHelp) {
  StartWithOneDisk();
  for (const char title : {'F', 'A', 'S', 'U'}) {
    window_->SetMessage("progress");
    Alt(title);
    Escape();
    Settle();
    EXPECT_EQ(Message(), "") << title;
  }
  window_->SetMessage("progress");
  Alt('H');
  Escape();
  Settle();
  EXPECT_EQ(Message(), "progress");
}

TEST_F(MainWindowMenusTest, ListKeysWorkOnlyInTheirList) {
  StartWithOneDisk();
  ClickLine("DISKLIST", 0);
  Settle();
  Ctrl('R');  // the File List's key: nothing in the Disk List
  Settle();
  EXPECT_EQ(Shown("restoreform"), nullptr);
  ClickLine("FILELIST", 0);
  window_->results_filter().kind = ResultsFilter::Kind::kFileName;
  Ctrl('R');  // the restore dialog, the filter left as it is
  Settle();
  ASSERT_NE(Shown("restoreform"), nullptr);
  EXPECT_EQ(window_->results_filter().kind, ResultsFilter::Kind::kFileName);
  Shown("restoreform")->Unload();
  Settle();
  Menu('A', 'R');  // the menu item ends the filter first
  Settle();
  EXPECT_NE(Shown("restoreform"), nullptr);
  EXPECT_EQ(window_->results_filter().kind, ResultsFilter::Kind::kNone);
}

TEST_F(MainWindowMenusTest, AboutBoxAndExit) {
  StartWithOneDisk();
  Menu('H', 'A');
  Settle();
  forms::Form* about = Shown("aboutform");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->caption(), "About Quillbox for DOS Ver. 8.00");
  EXPECT_EQ(about->Bounds(), (forms::Rect{2, 1, 22, 78}));
  Enter();  // its OK button
  Settle();
  EXPECT_FALSE(about->shown());
  Menu('F', 'X');
  Settle();
  EXPECT_FALSE(window_->form().loaded());
}

}  // namespace
}  // namespace qb
