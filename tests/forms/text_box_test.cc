#include "platform/forms/text_box.h"

#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"

namespace qb::forms::testing {
namespace {

class TextBoxTest : public FormsTest {
 protected:
  TextBoxTest() : form(app, "Test", "Text") {}
  Form form;
};

TEST_F(TextBoxTest, TypingEditsAtTheCaret) {
  auto& box = form.Add<TextBox>({.name = "t", .row = 1, .col = 1, .width = 20});
  int changes = 0;
  box.on_change = [&] { ++changes; };
  form.Show();
  Type("12.6-x");  // '.' and '-' are characters, not Del and Ins
  Settle();
  EXPECT_EQ(box.text(), "12.6-x");
  Key(term::key::kLeft);
  Key(term::key::kLeft);
  Key(term::key::kBackspace, 0, 8);
  Type("+");
  Key(term::key::kHome);
  Key(term::key::kDelete);
  Key(term::key::kEnd);
  Type("!");
  Settle();
  EXPECT_EQ(box.text(), "2.+-x!");
  EXPECT_EQ(changes, 10);
  EXPECT_EQ(box.sel_start(), 6);
  // The caret shows where the next character goes: row 1 + border + menu-less client origin.
  const Rect r = box.ScreenRect();
  EXPECT_TRUE(terminal.screen().caret_visible());
  EXPECT_EQ(terminal.screen().caret_row(), r.row);
  EXPECT_EQ(terminal.screen().caret_col(), r.col + 6);
}

TEST_F(TextBoxTest, KeyPressHandlerDiscardsOrReplacesCharacters) {
  auto& box = form.Add<TextBox>({.name = "t", .width = 20});
  std::vector<int> seen;
  box.on_key_down = [&](KeyDownArgs& k) { seen.push_back(k.key_code); };
  box.on_key_press = [&](KeyPressArgs& k) {
    if (k.key_ascii >= '0' && k.key_ascii <= '9') k.key_ascii = 0;           // discarded
    if (k.key_ascii >= 'a' && k.key_ascii <= 'z') k.key_ascii -= 'a' - 'A';  // upper-cased
  };
  form.Show();
  Type("ab1c2.");
  Key(term::key::kInsert);
  Settle();
  EXPECT_EQ(box.text(), "ABC.");
  // Key-down saw every key with a key code; '.' has none.
  EXPECT_EQ(seen, (std::vector<int>{'A', 'B', '1', 'C', '2', term::key::kInsert}));
}

TEST_F(TextBoxTest, KeyDownHandlerSwallowsAKey) {
  auto& box = form.Add<TextBox>({.name = "t", .width = 20, .caption = "abc"});
  box.on_key_down = [](KeyDownArgs& k) {
    if (k.key_code == term::key::kDelete || k.key_code == 'X') k.key_code = 0;
  };
  form.Show();
  Key(term::key::kDelete);
  Type("xy");
  Settle();
  EXPECT_EQ(box.text(), "yabc");
}

TEST_F(TextBoxTest, LockedBoxMovesTheCaretButKeepsItsText) {
  auto& box = form.Add<TextBox>({.name = "t", .width = 20, .caption = "read only"});
  box.SetLocked(true);
  form.Show();
  Type("zz");
  Key(term::key::kEnd);
  Key(term::key::kBackspace, 0, 8);
  Key(term::key::kDelete);
  Settle();
  EXPECT_EQ(box.text(), "read only");
  EXPECT_EQ(box.sel_start(), 9);
  // Every editing key, also with text after the caret and a selection, in a box of several
  // lines (where Enter would break the line).
  box.SetMultiLine(true);
  int changes = 0;
  box.on_change = [&] { ++changes; };
  Key(term::key::kHome);
  Key(term::key::kDelete);
  Key(term::key::kDelete, term::kShift);
  Key(term::key::kRight);
  Key(term::key::kBackspace, 0, 8);
  Key(term::key::kRight, term::kShift);
  Key(term::key::kDelete);
  Key(term::key::kBackspace, 0, 8);
  Enter();
  Type("x");
  Settle();
  EXPECT_EQ(box.text(), "read only");
  EXPECT_EQ(changes, 0);
}

TEST_F(TextBoxTest, ShiftArrowsSelectAndTypingReplacesTheSelection) {
  auto& box = form.Add<TextBox>({.name = "t", .width = 20, .caption = "hello world"});
  form.Show();
  Key(term::key::kRight, term::kShift);
  Key(term::key::kRight, term::kShift);
  Settle();
  EXPECT_EQ(box.sel_start(), 0);
  EXPECT_EQ(box.sel_length(), 2);
  EXPECT_EQ(box.sel_text(), "he");
  Type("J");
  Settle();
  EXPECT_EQ(box.text(), "Jllo world");
  // A selection is drawn in inverted colours.
  box.SetSelStart(1);
  box.SetSelLength(3);
  Settle();
  const Rect r = box.ScreenRect();
  EXPECT_EQ(At(r.row, r.col + 1).bg, box.fore_colour());
  EXPECT_EQ(At(r.row, r.col + 4).bg, box.back_colour());
}

TEST_F(TextBoxTest, MultiLineBoxWrapsScrollsAndTakesEnter) {
  // Bordered (height 4): two rows of 10 columns inside, the scroll bar on the right border.
  auto& box = form.Add<TextBox>({.name = "t", .row = 0, .col = 0, .height = 4, .width = 12});
  box.SetMultiLine(true);
  box.SetScrollBar(true);
  box.SetText("one two three four");
  form.Show();
  Settle();
  const Rect r = box.ScreenRect();
  EXPECT_EQ(terminal.Lines(r.row, r.col, 4, 12),
            (std::vector<std::string>{"╔══════════╗", "║one two   ▲", "║three four▼",
                                      "╚══════════╝"}));  // double lines: it has the focus
  Key(term::key::kEnd, term::kCtrl);
  Key(term::key::kEnter, 0, 13);
  Type("five");
  Settle();
  EXPECT_EQ(box.text(), "one two three four\r\nfive");
  EXPECT_EQ(box.top_line(), 1);  // scrolled so the caret's line shows
  EXPECT_EQ(terminal.Lines(r.row + 1, r.col + 1, 2, 10),
            (std::vector<std::string>{"three four", "five      "}));
  Key(term::key::kUp);
  Key(term::key::kHome, term::kCtrl);
  Settle();
  EXPECT_EQ(box.top_line(), 0);
  EXPECT_EQ(box.caret(), 0);
}

TEST_F(TextBoxTest, SelectingFromCodeScrollsTheSelectionToTheTop) {
  // As a help viewer finds a topic: caret to the end, then select the topic.
  std::string text;
  for (int i = 0; i < 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
  auto& box = form.Add<TextBox>({.name = "t", .row = 0, .col = 0, .height = 7, .width = 20});
  box.SetMultiLine(true);
  box.SetText(text);
  form.Show();
  box.SetSelStart(static_cast<int>(text.size()));
  const int p = static_cast<int>(text.find("Line 12"));
  box.SetSelStart(p);
  box.SetSelLength(7 + 3);
  Settle();
  EXPECT_EQ(box.top_line(), 12);
  EXPECT_EQ(box.sel_text(), "Line 12\r\nL");
  EXPECT_NE(terminal.RowText(box.ScreenRect().row + 1).find("Line 12"), std::string::npos);
}

TEST_F(TextBoxTest, SingleLineEnterGoesToTheDefaultButton) {
  auto& box = form.Add<TextBox>({.name = "t", .width = 10});
  auto& ok = form.Add<CommandButton>({.name = "ok", .row = 2, .width = 8, .caption = "OK"});
  int clicks = 0;
  ok.on_click = [&] { ++clicks; };
  form.SetDefaultButton(&ok);
  form.Show();
  Type("ab");
  Enter();
  Settle();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(box.text(), "ab");
  EXPECT_EQ(form.focused(), &box);  // the default button clicks without taking the focus
}

TEST_F(TextBoxTest, MaxLengthCutsTypingAndMouseMovesTheCaret) {
  auto& box = form.Add<TextBox>({.name = "t", .row = 1, .col = 2, .width = 10});
  box.SetMaxLength(4);
  form.Show();
  Type("abcdef");
  Settle();
  EXPECT_EQ(box.text(), "abcd");
  const Rect r = box.ScreenRect();
  terminal.PushClick(r.row, r.col + 1);
  Settle();
  EXPECT_EQ(box.caret(), 1);
  terminal.PushClick(r.row, r.col + 8);  // past the end: the end
  Settle();
  EXPECT_EQ(box.caret(), 4);
}

TEST_F(TextBoxTest, AtTheLengthLimitALineBreakIsWholeOrNothingAndOnlyRealEditsChange) {
  const struct {
    const char* what;
    int max_length;
    std::string text;
    int select;  // characters selected back from the end
    bool enter;  // Enter, else "x" typed
    std::string after;
    int changes;
  } cases[] = {
      {"a break that fits", 6, "abcd", 0, true, "abcd\r\n", 1},
      {"half a break", 5, "abcd", 0, true, "abcd", 0},
      {"a full box", 4, "abcd", 0, false, "abcd", 0},
      {"a break for a selection", 5, "abcd", 1, true, "abc\r\n", 1},
      {"a letter for a selection", 4, "abcd", 1, false, "abcx", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form f(app, "Limit", "Limit");
    auto& box = f.Add<TextBox>({.name = "t", .row = 0, .col = 0, .height = 4, .width = 20});
    box.SetMultiLine(true);
    box.SetMaxLength(c.max_length);
    box.SetText(c.text);
    int changes = 0;
    box.on_change = [&] { ++changes; };
    f.Show();
    box.SetSelStart(static_cast<int>(c.text.size()) - c.select);
    box.SetSelLength(c.select);
    if (c.enter) {
      Enter();
    } else {
      Type("x");
    }
    Settle();
    EXPECT_EQ(box.text(), c.after);
    EXPECT_EQ(changes, c.changes);
    f.Unload();
  }
}

}  // namespace
}  // namespace qb::forms::testing

namespace qb::forms::testing {
namespace {

// A paste is text for the focused box: line breaks as the box takes them, the key-press handler
// sees each character, a locked box or a control that is no box refuses it with the bell, and
// characters CP437 lacks ring it too. No other control is driven by it.
TEST(TextBoxPasteTest, APasteIsTextForTheFocusedBoxOnly) {
  ScriptTerminal terminal;
  Application app(terminal);
  Form form(app, "Test", "Paste");
  auto& one = form.Add<TextBox>({.name = "one", .row = 0, .width = 30});
  auto& many = form.Add<TextBox>({.name = "many", .row = 1, .height = 5, .width = 30});
  auto& locked = form.Add<TextBox>({.name = "locked", .row = 6, .width = 30});
  auto& button = form.Add<CommandButton>({.name = "b", .row = 7, .width = 10, .caption = "&Go"});
  many.SetMultiLine(true);
  locked.SetLocked(true);
  int clicks = 0;
  button.on_click = [&] { ++clicks; };
  many.on_key_press = [](KeyPressArgs& a) {
    if (a.key_ascii == 'x') a.key_ascii = 0;  // the handler still filters
  };
  form.Show();
  one.SetFocus();
  terminal.PushPaste("first\r\nsecond G");
  app.DoEvents();
  EXPECT_EQ(one.text(), "first second G");
  EXPECT_EQ(terminal.bells(), 0);
  many.SetFocus();
  terminal.PushPaste("axb\r\ncd", 1);
  app.DoEvents();
  EXPECT_EQ(many.text(), "ab\r\ncd");
  EXPECT_EQ(terminal.bells(), 1);  // a character left out
  for (Control* refusing : {static_cast<Control*>(&locked), static_cast<Control*>(&button)}) {
    refusing->SetFocus();
    terminal.PushPaste("G\r\n");
    app.DoEvents();
  }
  EXPECT_EQ(locked.text(), "");
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(terminal.bells(), 3);
}

}  // namespace
}  // namespace qb::forms::testing
