#include "forms_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/menu_bar.h"

namespace qb::forms::testing {
namespace {

class MenuTest : public FormsTest {
 protected:
  MenuTest() : form(app, "mainmenu", "Main") {
    list = &form.Add<ListBox>({.name = "disklist", .row = 2, .col = 1, .height = 6, .width = 20});
    MenuBar& bar = form.menu_bar();
    Menu& file = bar.AddMenu("filemenu", "&File", [this] { log.push_back("title File"); });
    file.AddItem("opendatabase", "&Open a Database", Chosen("open"));
    file.AddSeparator("filesep1");
    file.AddItem("dosshell", "&Dos Shell", Chosen("shell")).enabled = false;
    file.AddSeparator("filesep2");
    file.AddItem("alldone", "E&xit", Chosen("exit"));
    Menu& action = bar.AddMenu("action", "&Action");
    action.AddItem("updatedisks", "&Add/Update Disks   Ins", Chosen("update"));
    action.AddItem("deletedisks", "&Delete Disks       Del", Chosen("delete"));
    bar.AddMenu("config", "&Configuration", Chosen("config"));
    Menu& help = bar.AddMenu("helpmenu", "&Help");
    help.AddItem("help", "&Help\tF1", Chosen("help"), {term::key::kF1, 0});
  }
  // A handler that logs its name, and whether a menu was still open while it ran.
  Handler Chosen(const std::string& name) {
    return [this, name] {
      log.push_back(name);
      if (app.active_window() != &form) log.push_back("menu still open!");
    };
  }
  void F10() { Key(term::key::kF1 + 9); }

  Form form;
  ListBox* list;
  std::vector<std::string> log;
};

TEST_F(MenuTest, KeyboardOpensMenusAndLettersChooseItems) {
  form.Show();
  F10();
  Type("f");  // opens File: its title click comes first
  Type("x");  // Exit
  Alt('A');
  Key(term::key::kDown);
  Enter();  // Delete Disks
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"title File", "exit", "delete"}));
  EXPECT_EQ(app.active_window(), &form);
}

TEST_F(MenuTest, AChosenItemRunsOnAScreenWithoutTheMenu) {
  bool menu_shown_meanwhile = true;
  form.menu_bar().FindItem("alldone")->on_click = [&] {
    menu_shown_meanwhile = Shows("Open a Database");
  };
  form.Show();
  Alt('F');
  Type("x");
  Settle();
  EXPECT_FALSE(menu_shown_meanwhile);
}

TEST_F(MenuTest, EscClosesAndArrowsSkipSeparatorsAndDisabledItems) {
  form.Show();
  Alt('F');
  Key(term::key::kDown);  // over the separator and the disabled Dos Shell to Exit
  Then([&] {
    EXPECT_TRUE(Shows("Open a Database"));
    const int exit_row = form.menu_bar().BarRect().row + 6;
    EXPECT_EQ(At(exit_row, form.menu_bar().TitleColumn(0) + 2).bg,
              app.desktop_colours()[DesktopEntry::kSelectedItemBack]);
    Escape();
  });
  Settle();
  EXPECT_FALSE(Shows("Open a Database"));
  Alt('F');
  Type("d");  // the disabled item's letter does nothing; the menu stays open
  Then([&] {
    EXPECT_TRUE(Shows("Dos Shell"));
    Escape();
  });
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"title File", "title File"}));
}

TEST_F(MenuTest, LeftAndRightMoveBetweenTitlesAndAnItemlessTitleIsChosen) {
  form.Show();
  Alt('A');
  Key(term::key::kLeft);  // File, dropped down
  Key(term::key::kLeft);  // wraps to Help
  Key(term::key::kLeft);  // Configuration: no items
  Enter();
  Alt('C');  // chosen at once
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"title File", "config", "config"}));
}

TEST_F(MenuTest, ShortcutKeysWorkFromAnyControlBeforeTheControlSeesThem) {
  list->AddItem("a");
  int keys_in_list = 0;
  list->on_key_down = [&](KeyDownArgs&) { ++keys_in_list; };
  form.Show();
  Key(term::key::kF1);
  Key(term::key::kF1 + 1);  // F2 is nobody's shortcut: the list gets it
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"help"}));
  EXPECT_EQ(keys_in_list, 1);
}

TEST_F(MenuTest, MouseOpensATitleAndChoosesAnItem) {
  form.Show();
  Settle();
  const Rect bar = form.menu_bar().BarRect();
  const int action_col = form.menu_bar().TitleColumn(1);
  terminal.PushClick(bar.row, action_col + 1);  // opens Action
  Then([&] {
    EXPECT_TRUE(Shows("Add/Update Disks   Ins"));
    // The second item of the drop-down, one row under its top border.
    terminal.PushClick(bar.row + 3, action_col + 4);
    terminal.PushClick(bar.row, form.menu_bar().TitleColumn(0) + 1);  // opens File
  });
  Then([&] {
    // A press outside an open menu closes it and does nothing else.
    terminal.PushClick(20, 70);
  });
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"delete", "title File"}));
  EXPECT_FALSE(Shows("Open a Database"));
}

TEST_F(MenuTest, CheckMarksShortcutTextAndDisabledItemsAreDrawn) {
  form.menu_bar().FindItem("DELETEDISKS")->checked = true;
  form.Show();
  const int bar_row = form.menu_bar().BarRect().row;
  Alt('A');
  Then([&] {
    const int col = form.menu_bar().TitleColumn(1);
    EXPECT_EQ(At(bar_row + 3, col + 1).ch, 0xFB);  // √ before the second item
    EXPECT_NE(Row(bar_row + 3).find("Delete Disks       Del"), std::string::npos);
    Escape();
    Alt('H');
  });
  Then([&] {
    EXPECT_NE(Row(bar_row + 2).find("Help  F1"), std::string::npos);
    Escape();
    Alt('F');
  });
  Then([&] {
    const int shell_col = form.menu_bar().TitleColumn(0) + 2;
    EXPECT_EQ(At(bar_row + 4, shell_col).fg,
              app.desktop_colours()[DesktopEntry::kMenuDisabledText]);
    Escape();
  });
  Settle();
}

TEST_F(MenuTest, TheStartupDesktopColoursPaintTheMenus) {
  const int startup[][2] = {{16, 5}, {17, 15}, {9, 14}, {10, 0}, {0, 12},
                            {11, 1}, {12, 15}, {1, 5},  {2, 15}};
  for (const auto& e : startup) app.desktop_colours().Set(e[0], e[1]);
  form.Show();
  Alt('F');
  Then([&] {
    const int bar = form.menu_bar().BarRect().row;
    const int file = form.menu_bar().TitleColumn(0);
    const int action = form.menu_bar().TitleColumn(1);
    EXPECT_EQ(At(0, 40).bg, 1);  // title bar
    EXPECT_EQ(At(0, 40).fg, 15);
    EXPECT_EQ(At(bar, action + 1).bg, 5);   // menu bar
    EXPECT_EQ(At(bar, action + 1).fg, 12);  // its access letters
    EXPECT_EQ(At(bar, action + 2).fg, 15);
    EXPECT_EQ(At(bar, file + 1).bg, 14);      // the open title
    EXPECT_EQ(At(bar + 2, file + 3).bg, 14);  // the highlighted item
    EXPECT_EQ(At(bar + 2, file + 3).fg, 0);
    EXPECT_EQ(At(bar + 6, file + 4).bg, 5);  // another item
    EXPECT_EQ(At(bar + 6, file + 4).fg, 15);
    Escape();
  });
  Settle();
}

}  // namespace
}  // namespace qb::forms::testing
