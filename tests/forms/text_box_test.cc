#include "platform/forms/text_box.h"

#include "forms_fixture.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"

namespace qb::forms::testing {
namespace {

class TextBoxTest : public FormsTest {
 protected:
  TextBoxTest() : form(app, "Test", "Text") {}
  TextBox& AddBox(Placement p) { return form.Add<TextBox>(p); }
  Form form;
};

TEST_F(TextBoxTest, TypingEditsAtTheCaret) {
  TextBox& box = AddBox({.name = "t", .row = 1, .col = 1, .height = 1, .width = 20});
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
}

}  // namespace
}  // namespace qb::forms::testing
