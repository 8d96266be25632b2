/*
 * Checks where the focus goes in a form when it is moved by Tab, by an access key, by hiding a
 * control or by a handler that calls SetFocus, and how controls are looked up by name. Each test
 * adds its own controls to the fixture's form. Keys are only queued and take effect when Settle
 * runs the loop, whereas SetFocus and SetVisible act at once, so checks after those need no
 * Settle. Where the order of events matters, Track writes it to a log that the test compares as a
 * whole.
 */
#include <vector>

#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/text_box.h"

namespace qb::forms::testing {
namespace {

class FocusTest : public FormsTest {
 protected:
  FocusTest() : form(app, "Test", "Focus") {}

  // Records got/lost focus of `c` as "+name" and "-name".
  void Track(Control& c) {
    // The handlers keep a reference to the control, so it must live as long as they can fire.
    // Tracking a control also replaces focus handlers set on it earlier.
    c.on_got_focus = [this, &c] { log.push_back("+" + c.name()); };
    c.on_lost_focus = [this, &c] { log.push_back("-" + c.name()); };
  }

  Form form;
  std::vector<std::string> log;
};

// The controls are created in the order c, a, lbl, b, but visited as a, b, c. The label shares tab
// index 1 with b and is passed over, because labels do not take the focus.
TEST_F(FocusTest, TabFollowsTabIndexNotCreationOrder) {
  auto& c = form.Add<CommandButton>({.name = "c", .row = 6, .width = 8, .tab_index = 2});
  auto& a = form.Add<TextBox>({.name = "a", .row = 0, .width = 10, .tab_index = 0});
  form.Add<Label>({.name = "lbl", .row = 2, .width = 8, .tab_index = 1, .caption = "x"});
  auto& b = form.Add<CommandButton>({.name = "b", .row = 4, .width = 8, .tab_index = 1});
  // The casts give the braced list a single element type; TextBox* and CommandButton* together
  // would not compile here.
  for (Control* ctl :
       {static_cast<Control*>(&a), static_cast<Control*>(&b), static_cast<Control*>(&c)}) {
    Track(*ctl);
  }
  form.Show();
  EXPECT_EQ(form.focused(), &a);  // lowest tab index first
  Tab();
  Tab();
  Tab();  // wraps round
  // Goes backwards: from a, the first control, it wraps to c, the last. That is the final "-a",
  // "+c" of the log.
  Tab(true);
  Settle();
  EXPECT_EQ(log, (std::vector<std::string>{"+a", "-a", "+b", "-b", "+c", "-c", "+a", "-a", "+c"}));
  EXPECT_EQ(form.focused(), &c);
}

TEST_F(FocusTest, HiddenAndDisabledControlsAreSkipped) {
  auto& a = form.Add<TextBox>({.name = "a", .width = 5});
  auto& b = form.Add<TextBox>({.name = "b", .row = 1, .width = 5});
  auto& c = form.Add<TextBox>({.name = "c", .row = 2, .width = 5});
  auto& d = form.Add<TextBox>({.name = "d", .row = 3, .width = 5});
  b.SetVisible(false);
  c.SetEnabled(false);
  form.Show();
  Tab();
  Settle();
  EXPECT_EQ(form.focused(), &d);
  // With b hidden and c disabled, a is the only control left that can take the focus. The move
  // happens inside SetVisible, so no Settle is needed before the check.
  d.SetVisible(false);  // hiding the focused control moves the focus on
  EXPECT_EQ(form.focused(), &a);
}

TEST_F(FocusTest, GotFocusHandlersPassTheFocusOnWithoutLooping) {
  auto& list = form.Add<TextBox>({.name = "list", .width = 5});
  auto& datetime = form.Add<TextBox>({.name = "datetime", .row = 1, .width = 5});
  auto& ping = form.Add<TextBox>({.name = "ping", .row = 2, .width = 5});
  auto& pong = form.Add<TextBox>({.name = "pong", .row = 3, .width = 5});
  Track(list);
  form.Show();
  // Show gave the list the focus and logged "+list"; that entry is dropped so the log holds only
  // what the handlers cause.
  log.clear();
  // Passes on once: the focus ends on the list, which sees lost and got focus again.
  datetime.on_got_focus = [&] { list.SetFocus(); };
  datetime.SetFocus();
  EXPECT_EQ(form.focused(), &list);
  EXPECT_EQ(log, (std::vector<std::string>{"-list", "+list"}));
  // Two controls that pass the focus to each other: the chain stops, nothing hangs.
  int got = 0;
  ping.on_got_focus = [&] {
    ++got;
    pong.SetFocus();
  };
  pong.on_got_focus = [&] {
    ++got;
    ping.SetFocus();
  };
  // Ping's handler runs first and passes the focus to pong, whose handler runs second. Its attempt
  // to give the focus back to ping is not followed, so the count stops at 2 and pong keeps the
  // focus.
  ping.SetFocus();
  EXPECT_EQ(got, 2);
  EXPECT_EQ(form.focused(), &pong);
}

TEST_F(FocusTest, LostFocusHandlerRedirectsTheTab) {
  // Tabbing on from the last button of a panel wraps round to the list.
  auto& list = form.Add<TextBox>({.name = "list", .width = 5, .tab_index = 1});
  auto& last = form.Add<CommandButton>({.name = "last", .row = 2, .width = 6, .tab_index = 10});
  auto& after = form.Add<TextBox>({.name = "after", .row = 4, .width = 5, .tab_index = 12});
  Track(after);
  // Tab would go from index 10 to `after` at 12. The handler runs before the new control gets the
  // focus, and its SetFocus takes precedence over the Tab's own target.
  last.on_lost_focus = [&] { list.SetFocus(); };
  form.Show();
  last.SetFocus();
  Tab();
  Settle();
  EXPECT_EQ(form.focused(), &list);
  EXPECT_TRUE(log.empty());  // the tab's own target never got the focus
}

TEST_F(FocusTest, LabelAccessKeyFocusesTheNextControlInTabOrder) {
  form.Add<Label>({.name = "DiskLabel", .width = 20, .tab_index = 0, .caption = "&Disk Name"});
  auto& list = form.Add<TextBox>({.name = "disklist", .row = 1, .width = 20, .tab_index = 1});
  form.Add<Label>(
      {.name = "FileLabel", .row = 3, .width = 20, .tab_index = 2, .caption = "F&ile Name"});
  auto& files = form.Add<TextBox>({.name = "filelist", .row = 4, .width = 20, .tab_index = 3});
  int clicks = 0;
  auto& ok = form.Add<CommandButton>(
      {.name = "ok", .row = 6, .width = 8, .tab_index = 4, .caption = "&OK"});
  ok.on_click = [&] { ++clicks; };
  form.Show();
  Alt('I');
  Settle();
  EXPECT_EQ(form.focused(), &files);
  Alt('D');
  Settle();
  EXPECT_EQ(form.focused(), &list);
  Alt('O');  // a button's access key focuses and clicks it
  Settle();
  EXPECT_EQ(form.focused(), &ok);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusTest, ControlsAreFoundByNameCaseBlind) {
  auto& message = form.Add<TextBox>({.name = "message", .width = 5});
  // Index 2 is added before index 0, so the Elements check shows that an array is returned in
  // index order, not in order of creation.
  auto& typ2 = form.Add<CommandButton>({.name = "typ", .row = 2, .width = 5, .index = 2});
  auto& typ0 = form.Add<CommandButton>({.name = "typ", .row = 1, .width = 5, .index = 0});
  EXPECT_EQ(form.Find("MESSAGE"), &message);
  EXPECT_EQ(&form.Get<TextBox>("Message"), &message);
  EXPECT_EQ(form.Find("nothing"), nullptr);
  // The control exists but is a TextBox. Get throws when the type does not match, whereas Find
  // reports an unknown name with a null pointer.
  EXPECT_THROW(form.Get<CommandButton>("message"), std::logic_error);
  EXPECT_EQ(form.Find("TYP", 2), &typ2);
  EXPECT_EQ(form.Elements("typ"), (std::vector<Control*>{&typ0, &typ2}));
}

}  // namespace
}  // namespace qb::forms::testing
