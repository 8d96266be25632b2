/*
 * Drives a list box with scripted keys and mouse clicks on a virtual screen and checks its
 * selection, scrolling, sorting, limits and drawing. Input waits in the terminal's queue until
 * Settle runs it; the handlers set by the fixture then append to a log, which tests compare with
 * the expected events in order. Cells are read relative to the list's screen rectangle, whose row
 * 0 is the top border, so the first visible line is at row + 1. Tests that only call the list from
 * code need neither a shown form nor Settle.
 */
#include "platform/forms/list_box.h"

#include "forms_fixture.h"
#include "platform/forms/form.h"

namespace qb::forms::testing {
namespace {

class ListBoxTest : public FormsTest {
 protected:
  ListBoxTest() : form(app, "Test", "Lists") {
    // Bordered, 5 lines showing.
    list = &form.Add<ListBox>({.name = "disklist", .row = 1, .col = 1, .height = 7, .width = 20});
    // Both handlers read the index when they are called, so a log entry also proves that the
    // selection had already moved by then.
    list->on_click = [this] { log.push_back("click " + std::to_string(list->list_index())); };
    list->on_dbl_click = [this] { log.push_back("dbl " + std::to_string(list->list_index())); };
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) list->AddItem("Item " + std::to_string(i));
  }
  // Being a member of the derived class, the form is destroyed before the application it was built
  // on, which belongs to the base.
  Form form;
  ListBox* list;
  std::vector<std::string> log;
};

TEST_F(ListBoxTest, EveryKeyboardMoveIsAClickAndEnterADoubleClick) {
  Fill(20);
  form.Show();
  const struct {
    int key;
    int expected_index;
  } moves[] = {
      {term::key::kDown, 0}, {term::key::kDown, 1},    {term::key::kPageDown, 5},
      {term::key::kEnd, 19}, {term::key::kPageUp, 15}, {term::key::kUp, 14},
      {term::key::kHome, 0},
  };
  std::vector<std::string> expected;
  for (const auto& m : moves) {
    Key(m.key);
    expected.push_back("click " + std::to_string(m.expected_index));
  }
  Key(term::key::kUp);  // already at the top: no move, no click
  Enter();
  expected.push_back("dbl 0");
  Settle();
  EXPECT_EQ(log, expected);
}

TEST_F(ListBoxTest, LinesFromASourceAreMadeOnlyWhenShown) {
  int made = 0;
  list->SetLineSource(2'000'000, [&made](int i) {
    ++made;
    return "Line " + std::to_string(i);
  });
  // A list fed by a source takes no added lines, and its count stays as given.
  EXPECT_FALSE(list->AddItem("refused"));
  form.Show();
  Key(term::key::kEnd);
  Settle();
  EXPECT_EQ(list->ListCount(), 2'000'000);
  EXPECT_EQ(list->list_index(), 1'999'999);
  EXPECT_EQ(list->text(), "Line 1999999");
  const Rect r = list->ScreenRect();
  EXPECT_EQ(terminal.Lines(r.row + 5, r.col + 1, 1, 12)[0], "Line 1999999");
  // A few screens' worth, not the list's length.
  EXPECT_LT(made, 100);
  // Clear also drops the line source, which is why a plain line is accepted again.
  list->Clear();
  EXPECT_EQ(list->ListCount(), 0);
  EXPECT_TRUE(list->AddItem("plain again"));
}

TEST_F(ListBoxTest, TheSelectionStaysInView) {
  Fill(20);
  form.Show();
  Key(term::key::kEnd);
  Settle();
  EXPECT_EQ(list->top_index(), 15);
  const Rect r = list->ScreenRect();
  EXPECT_EQ(terminal.Lines(r.row + 5, r.col + 1, 1, 7)[0], "Item 19");
  // The selected line is drawn inverted.
  EXPECT_EQ(At(r.row + 5, r.col + 1).bg, list->fore_colour());
  EXPECT_EQ(At(r.row + 4, r.col + 1).bg, list->back_colour());
}

TEST_F(ListBoxTest, MouseClickSelectsAndClicksAQuickSecondClickDoubleClicks) {
  Fill(3);
  form.Show();
  const Rect r = list->ScreenRect();
  terminal.PushClick(r.row + 2, r.col + 3);  // Item 1
  terminal.AdvanceClock(200);
  terminal.PushClick(r.row + 2, r.col + 3);  // within 400 ms: a double click
  terminal.AdvanceClock(500);
  terminal.PushClick(r.row + 2, r.col + 3);  // too late: a click again
  terminal.AdvanceClock(100);
  // Only 100 ms after the last press, yet no double click: it lands on another line, with another
  // button.
  terminal.PushClick(r.row + 3, r.col + 3, term::MouseButton::kRight);  // right button too
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"click 1", "dbl 1", "click 1", "click 2"}));
  EXPECT_EQ(form.focused(), list);
}

TEST_F(ListBoxTest, SortedListsKeepByteOrderAndTheSelectedLine) {
  list->SetSorted(true);
  for (const char* s : {"pear", "Apple", "banana", "apple", "Cherry"}) list->AddItem(s);
  EXPECT_EQ(list->ListCount(), 5);
  // Capitals come before small letters in byte order: Apple, Cherry, apple, banana, pear.
  EXPECT_EQ(list->List(0), "Apple");
  EXPECT_EQ(list->List(1), "Cherry");
  EXPECT_EQ(list->List(4), "pear");
  list->SetListIndex(3);  // banana
  list->AddItem("aardvark");
  EXPECT_EQ(list->text(), "banana");
  EXPECT_EQ(list->list_index(), 4);
  list->RemoveItem(0);
  EXPECT_EQ(list->list_index(), 3);
  list->RemoveItem(3);
  EXPECT_EQ(list->list_index(), -1);
  EXPECT_EQ(list->text(), "");
}

TEST_F(ListBoxTest, AFullListRefusesTheNextLine) {
  list->SetCapacity(3);
  EXPECT_TRUE(list->AddItem("a"));
  EXPECT_TRUE(list->AddItem("b"));
  EXPECT_TRUE(list->AddItem("c"));
  EXPECT_FALSE(list->AddItem("d"));
  EXPECT_EQ(list->ListCount(), 3);
  list->Clear();
  EXPECT_TRUE(list->AddItem("d"));
  // The default holds 32,767 lines.
  ListBox& big = form.Add<ListBox>({.name = "big", .height = 5, .width = 10});
  // ASSERT ends the test at the first refusal instead of reporting one failure for each further
  // line.
  for (int i = 0; i < ListBox::kDefaultCapacity; ++i) ASSERT_TRUE(big.AddItem("x"));
  EXPECT_FALSE(big.AddItem("x"));
}

TEST_F(ListBoxTest, SettingTheIndexFromCodeClicksOnlyOnChange) {
  Fill(4);
  list->SetListIndex(2);
  list->SetListIndex(2);
  // Taking the selection away is a change too, so it clicks, with -1 as the index.
  list->SetListIndex(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"click 2", "click -1"}));
}

TEST_F(ListBoxTest, LettersJumpAndTheScrollBarScrolls) {
  for (const char* s : {"Apple", "Banana", "Blueberry", "Cherry", "Date", "Elder", "Fig"}) {
    list->AddItem(s);
  }
  form.Show();
  // Each press goes on to the next line with that initial, whatever its case: Banana, then
  // Blueberry.
  Type("b");
  Type("b");
  Settle();
  EXPECT_EQ(list->text(), "Blueberry");
  const Rect r = list->ScreenRect();
  EXPECT_EQ(At(r.row + 1, r.right() - 1).ch, 0x1E);  // ▲ on the right border
  EXPECT_EQ(At(r.row + 5, r.right() - 1).ch, 0x1F);  // ▼
  // Seven lines with five showing allow a top index of at most 7 - 5 = 2, which these two presses
  // reach.
  terminal.PushClick(r.row + 5, r.right() - 1);
  terminal.PushClick(r.row + 5, r.right() - 1);
  Settle();
  EXPECT_EQ(list->top_index(), 2);
  EXPECT_EQ(list->text(), "Blueberry");  // scrolling leaves the selection
}

TEST_F(ListBoxTest, PageKeysMoveAtLeastOneLineInAListShowingOne) {
  const struct {
    const char* what;
    int height;  // one line shows either way
  } shapes[] = {{"without a border", 1}, {"with a border", 3}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.what);
    Form f(app, "Small", "Small");
    ListBox& small = f.Add<ListBox>({.name = "small", .height = shape.height, .width = 10});
    ASSERT_EQ(small.VisibleRows(), 1);
    for (const char* s : {"a", "b", "c"}) small.AddItem(s);
    f.Show();
    Key(term::key::kDown);
    // A page is one line less than the list shows, which would be 0 here; the step must still be 1
    // or the key would do nothing.
    Key(term::key::kPageDown);
    Settle();
    EXPECT_EQ(small.list_index(), 1);
    Key(term::key::kPageUp);
    Settle();
    EXPECT_EQ(small.list_index(), 0);
    f.Unload();
  }
}

}  // namespace
}  // namespace qb::forms::testing
